/*
 * Makes the probe's fields and methods known by name, so that scene data can set and call them,
 * and keeps the temporary content directory. The constructor of TempContent makes the folders,
 * each writer then puts one file into them, and the destructor deletes everything. The text is
 * written without a check, so tests can also store faulty data.
 */
#include "ContentTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "platform/reflect/Reflect.h"

namespace shift::testing {

SHIFT_REGISTER(ContentProbe) {
  r.field<&ContentProbe::flag>("flag");
  r.field<&ContentProbe::count>("count");
  r.field<&ContentProbe::ratio>("ratio");
  r.field<&ContentProbe::label>("label");
  r.field<&ContentProbe::offset>("offset");
  r.field<&ContentProbe::tint>("tint");
  r.field<&ContentProbe::turn>("turn");
  r.field<&ContentProbe::colour>("colour");
  r.field<&ContentProbe::target>("target");
  r.field<&ContentProbe::counter>("counter");
  r.field<&ContentProbe::anyBehaviour>("anyBehaviour");
  r.field<&ContentProbe::prefab>("prefab");
  // The names follow the order of the enumerators: "Hard" is second and gives Level::Hard. Change
  // both together.
  r.enumField<&ContentProbe::level>("level", {"Easy", "Hard"});
  r.field<&ContentProbe::onClick>("onClick");
  r.field<&ContentProbe::targets>("targets");
  r.field<&ContentProbe::weights>("weights");
  r.field<&ContentProbe::hidden>("hidden", platform::Access::ReadOnly);
  r.method<&ContentProbe::Ping>("Ping");
  r.method<&ContentProbe::SetLabel>("SetLabel");
  r.method<&ContentProbe::Scale>("Scale");
}

namespace {
void writeFile(const std::filesystem::path& path, const std::string& text) {
  // The stream is a temporary, so the file is closed and complete when this returns.
  std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

TempContent::TempContent() {
  // The process id separates test processes running side by side, the counter separates objects
  // within one.
  static std::atomic<int> next{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("shift-content-" + std::to_string(getpid()) + "-" + std::to_string(next++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "templates");
  dir_ = dir.string();
}

TempContent::~TempContent() {
  std::error_code ec;
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dir_, ec);
}

void TempContent::scene(const std::string& name, const std::string& text) const {
  writeFile(std::filesystem::path(dir_) / "scenes" / (name + ".json"), text);
}

void TempContent::templ(const std::string& name, const std::string& text) const {
  writeFile(std::filesystem::path(dir_) / "templates" / (name + ".json"), text);
}

void TempContent::buildList(const std::string& text) const {
  writeFile(std::filesystem::path(dir_) / "build.json", text);
}

}  // namespace shift::testing
