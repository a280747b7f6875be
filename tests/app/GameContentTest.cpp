// The game started against a content folder holding one hostile file: it names the file, the
// place and the fault in its log and stops (at start) or goes back to the main menu (a level
// loaded behind the loading screen); it never aborts, runs out of stack or waits for ever.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace shift::testing {
namespace {
namespace fs = std::filesystem;

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// A copy of the game's content in a fresh folder, with files replaced as a case needs.
class GameContent : public ::testing::Test {
 protected:
  GameContent()
      : dir_(fs::temp_directory_path() /
             ("shift-game-content-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(fs::path(SHIFT_SOURCE_DIR) / "content", content(), fs::copy_options::recursive);
  }
  ~GameContent() override { fs::remove_all(dir_); }

  std::string content() const { return (dir_ / "content").string(); }
  void write(const std::string& relative, const std::string& text) const {
    std::ofstream(dir_ / "content" / relative, std::ios::binary) << text;
  }
  // Runs the game headless on the copy with args; returns its exit status (128 + the signal
  // when it was killed) and its log.
  int run(const std::string& args, std::string& log) const {
    const fs::path logFile = dir_ / "log.txt";
    const std::string command = std::string(SHIFT_EXE) + " --headless --content '" + content() + "' --data-dir '" +
                                (dir_ / "data").string() + "' --log '" + logFile.string() + "' " + args +
                                " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(logFile).rdbuf();
    log = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  fs::path dir_;
};

TEST_F(GameContent, AHostileFileAtStartIsReportedAndTheGameStopsCleanly) {
  struct Case {
    const char* what;
    std::string file;  // under content/
    std::string text;
    std::string args;
    std::string fault;  // after "<content>/"
  };
  const std::string deep = "lists and objects are nested more than 128 deep";
  std::string children = R"({"objects": [)";
  for (int i = 1; i <= 40000; ++i) children += R"({"id": )" + std::to_string(i) + R"(, "name": "A", "children": [)";
  children += repeat("]}", 40000) + "]}";
  const std::vector<Case> cases = {
      {"a number beyond a double in the build list", "build.json", R"({"scenes": ["MainMenu", 1e400]})", "",
       "build.json: /scenes/1: the number 1e400 is out of range"},
      {"a number beyond a double in the start scene", "scenes/MainMenu.json",
       R"({"objects": [{"id": 1, "name": "A", "transform": {"position": [0, 1e400, 0]}}]})", "",
       "scenes/MainMenu.json: /objects/0/transform/position/1: the number 1e400 is out of range"},
      {"children 40,000 deep", "scenes/MainMenu.json", children, "",
       "scenes/MainMenu.json: /objects/0" + repeat("/children/0", 63) + ": " + deep},
      {"settings a million deep", "scenes/MainMenu.json",
       R"({"objects": [], "settings": )" + repeat(R"({"a": )", 1000000) + "1" + repeat("}", 1000000) + "}", "",
       "scenes/MainMenu.json: /settings" + repeat("/a", 127) + ": " + deep},
      {"a scene file of 9 MiB", "scenes/MainMenu.json", R"({"objects": []})" + std::string(9u << 20, ' '), "",
       "scenes/MainMenu.json: : the file holds 9437199 bytes; a content file may hold at most 8388608 (8 MiB)"},
      {"a shard count of 1e8", "scenes/MainMenu.json",
       R"({"objects": [{"id": 1, "name": "Pane", "components": [{"type": "BreakableGlass", "fields": {"shardSetCount": 100000000}}]}]})",
       "",
       "scenes/MainMenu.json: /objects/0/components/0/fields/shardSetCount: 100000000 is more than "
       "BreakableGlass.shardSetCount allows (at most 64)"},
      {"a start scene outside the scenes folder", "Outside.json", R"({"objects": []})", "--scene ../Outside",
       "scenes: : scene name \"../Outside\" is not a plain name (letters, digits, '_' and '-')"},
      {"a build list naming a file outside the scenes folder", "build.json", R"({"scenes": ["../Outside"]})", "",
       "build.json: /scenes/0: scene name \"../Outside\" is not a plain name (letters, digits, '_' and '-')"},
  };
  const std::string shipped = (fs::path(SHIFT_SOURCE_DIR) / "content").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy(shipped, content(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    write(c.file, c.text);
    std::string log;
    EXPECT_EQ(run(c.args + " --frames 5", log), 1);
    EXPECT_NE(log.find(content() + "/" + c.fault + "\n"), std::string::npos) << log.substr(0, 2000);
  }
}

TEST_F(GameContent, AGameplaySceneThatCannotBeReadShowsItsFaultAndGoesBackToTheMenu) {
  write("scenes/Gameplay.json", R"({"objects": [{"id": 1, "name": "A", "transform": {"position": [0, 1e400, 0]}}]})");
  std::string log;
  // The bar is full after 125 frames; the fault stays up 6 s (360 frames), then the menu loads.
  EXPECT_EQ(run("--scene Loading --frames 600", log), 0);
  EXPECT_NE(log.find(content() + "/scenes/Gameplay.json: /objects/0/transform/position/1: the number 1e400 is out of range"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("The level could not be loaded; back to the main menu in 6 seconds."), std::string::npos) << log;
  EXPECT_NE(log.find("Ran 600 frames; the scene is now 'MainMenu'."), std::string::npos) << log;
}

}  // namespace
}  // namespace shift::testing
