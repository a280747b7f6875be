/*
 * Decodes WAV bytes into interleaved float clips, encodes clips back to 16-bit WAV, and keeps the
 * process-wide library of clips by name. loadDirectory passes each file through loadWav and
 * decodeWav, then hands the result to add. The library never frees a clip it drops: add and reset
 * move it to retired_, so raw pointers given out by find stay valid. originals_ records which
 * clips came from the synthesiser, and reset uses it to decide what stays.
 */
#include "platform/core/Files.h"
#include "platform/audio/AudioClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/Synth.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {
namespace {

// Assembles the little-endian value byte by byte, so neither the host's byte order nor the
// alignment of p matters.
uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr size_t kMaxSamples = size_t{1} << 27;  // a sanity bound against damaged size fields

}  // namespace

float AudioClip::peak() const {
  float p = 0;
  for (float s : samples) p = std::max(p, std::fabs(s));
  return p;
}

// Walks the chunks, checks the format, then converts samples to floats. Every failure returns
// nullptr with error set to the file and the reason.
std::unique_ptr<AudioClip> decodeWav(const std::vector<uint8_t>& b, const std::string& name,
                                     const std::string& file, std::string& error) {
  auto fail = [&](const std::string& m) {
    error = fmt::format("{}: {}", file, m);
    return nullptr;
  };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");
  int format = -1, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + pos;
    const size_t size = u32(chunk + 4);
    const size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > b.size()) return fail("fmt chunk is too short");
      format = u16(b.data() + body);
      channels = u16(b.data() + body + 2);
      rate = u32(b.data() + body + 4);
      bits = u16(b.data() + body + 14);
      // WAVE_FORMAT_EXTENSIBLE keeps the real format in the first two bytes of its sub-format.
      if (format == 0xFFFE) {
        if (size < 40 || body + 26 > b.size()) return fail("extensible fmt chunk is too short");
        format = u16(b.data() + body + 24);
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = b.data() + body;
      dataSize = size;
      // The whole payload must be present, since the sample loop reads through data without
      // further bounds checks.
      if (body + size > b.size()) return fail(fmt::format("data chunk is truncated ({} of {} bytes)", b.size() - body, size));
      // Chunks after the data are not read, so a fmt chunk has to come before it; otherwise format
      // is still -1 and decoding fails.
      break;
    }
    // Chunks are padded to an even size: one of 5 bytes advances pos by 8 + 5 + 1 = 14. Unknown
    // chunks are skipped this way too.
    pos = body + size + (size & 1);
  }
  if (format < 0) return fail("no fmt chunk");
  if (!data) return fail("no data chunk");
  if (format != 1 && format != 3) return fail(fmt::format("unsupported sample format {} (only PCM and float)", format));
  if (channels < 1 || channels > 8) return fail(fmt::format("unsupported channel count {}", channels));
  if (rate < 1000 || rate > 192000) return fail(fmt::format("unsupported sample rate {}", rate));
  const bool ok = format == 1 ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : bits == 32;
  if (!ok) return fail(fmt::format("unsupported {} bits per sample for {}", bits, format == 1 ? "PCM" : "float"));
  const size_t bytesPer = static_cast<size_t>(bits / 8);
  // Rounds down to whole frames. For 16-bit stereo, 10 bytes hold 5 samples, which make 2 frames,
  // so 4 samples are kept. The checks above rule out a zero divisor.
  const size_t count = dataSize / bytesPer / static_cast<size_t>(channels) * static_cast<size_t>(channels);
  // Must come before the resize, which would otherwise allocate whatever the file claims.
  if (count > kMaxSamples) return fail("too long");
  auto clip = std::make_unique<AudioClip>();
  clip->name = name;
  clip->sampleRate = static_cast<int>(rate);
  clip->channels = channels;
  clip->samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * bytesPer;
    float v = 0;
    if (format == 3) {
      const uint32_t raw = u32(p);
      std::memcpy(&v, &raw, 4);
    } else if (bits == 8) {
      // 8-bit PCM is unsigned with silence at 128, unlike the wider formats: 0 becomes -1 and 255
      // about 0.992.
      v = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    } else if (bits == 16) {
      v = static_cast<float>(static_cast<int16_t>(u16(p))) / 32768.0f;
    } else if (bits == 24) {
      // Places the three bytes at the top of a 32-bit word so that the shift back down extends the
      // sign: FF FF FF becomes FFFFFF00, then -1.
      const int32_t s = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                             static_cast<uint32_t>(p[2]) << 24) >> 8;
      v = static_cast<float>(s) / 8388608.0f;
    } else {
      v = static_cast<float>(static_cast<int32_t>(u32(p))) / 2147483648.0f;
    }
    // Float files can hold NaN, infinities or values beyond full scale; the first two become
    // silence and the rest are clamped.
    clip->samples[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  }
  return clip;
}

std::unique_ptr<AudioClip> loadWav(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot be read", path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodeWav(bytes, std::filesystem::path(path).stem().string(), path, error);
}

std::vector<uint8_t> encodeWav16(const AudioClip& c) {
  std::vector<uint8_t> out;
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto put16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const uint32_t dataBytes = static_cast<uint32_t>(c.samples.size() * 2);
  tag("RIFF");
  // The RIFF size excludes its own 8-byte tag and size field, so it covers the other 36 header
  // bytes plus the samples.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(static_cast<uint16_t>(c.channels));
  put32(static_cast<uint32_t>(c.sampleRate));
  put32(static_cast<uint32_t>(c.sampleRate * c.channels * 2));
  put16(static_cast<uint16_t>(c.channels * 2));
  put16(16);
  tag("data");
  put32(dataBytes);
  // Scales by 32767 so that 1.0 fits in an int16. decodeWav divides by 32768, so a round trip
  // returns 1.0 as about 0.99997.
  for (float s : c.samples) put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
  return out;
}

namespace {
[[maybe_unused]] const bool kReset = Registry::addResetHook([] { AudioLibrary::global().reset(); });
}  // namespace

AudioLibrary& AudioLibrary::global() {
  static AudioLibrary lib;
  if (!lib.synthesised_) lib.addSynthesised();
  return lib;
}

void AudioLibrary::addSynthesised() {
  synthesised_ = true;
  for (const synth::Recipe& r : synth::recipes()) originals_.insert(&add(synth::make(r.name)));
}

// Clips are kept by pointer, not by name: a loaded file that took over a synthesised name is
// retired like any other addition, and the loop at the end makes that sound again. The replaced
// original stays in retired_, so its address in originals_ can't be reused by a newer clip.
void AudioLibrary::reset() {
  for (auto it = clips_.begin(); it != clips_.end();) {
    if (originals_.count(it->second.get())) {
      ++it;
      continue;
    }
    // The clip has to be moved out before the erase, which would otherwise destroy it while
    // sources may still hold it.
    retired_.push_back(std::move(it->second));
    it = clips_.erase(it);
  }
  // A synthesised clip that was replaced is made again.
  if (synthesised_)
    for (const synth::Recipe& r : synth::recipes())
      if (!clips_.count(r.name)) originals_.insert(&add(synth::make(r.name)));
}

// The clip must not be null, as its name picks the slot. The returned reference outlives a later
// replacement because the old clip is retired, not destroyed.
const AudioClip& AudioLibrary::add(std::unique_ptr<AudioClip> clip) {
  auto& slot = clips_[clip->name];
  if (slot) retired_.push_back(std::move(slot));
  slot = std::move(clip);
  return *slot;
}

const AudioClip* AudioLibrary::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

// A bad file is reported and the rest still load. Names come from file stems alone, so of two
// files with the same stem in different folders, the one listed later wins.
bool AudioLibrary::loadDirectory(const std::string& dir, std::vector<std::string>& errors) {
  std::vector<std::string> files;
  if (!listFiles(dir, ".wav", true, files, errors)) return false;
  bool ok = true;
  for (const std::string& f : files) {
    std::string error;
    if (auto clip = loadWav(f, error)) add(std::move(clip));
    else {
      errors.push_back(error);
      ok = false;
    }
  }
  return ok;
}

std::vector<std::string> AudioLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [n, c] : clips_) out.push_back(n);
  // The map has no useful order, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace shift::platform
