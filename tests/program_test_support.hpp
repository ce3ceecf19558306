// Running the built program in a scratch directory with piped answers.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace sgp4ephem::detail::testing {

// A scratch directory, removed with everything in it at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sgp4ephem-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / name, std::ios::binary) << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

struct ProgramRun {
  int exit_code;
  std::string console;  // standard output: prompts, echoes, error lines
  std::string errors;   // standard error: the run-time error report
};

// Quoted for the shell as one word.
inline std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// ConsoleAfterDialogue
// Given:    run, a program run that asked the file name last.
// Returned: its console from the line after the file-name question on: the
//           echoes and reports of the element sets.
inline std::string ConsoleAfterDialogue(const ProgramRun& run) {
  const std::string marker = "Input infilename \r\n";
  const std::size_t at = run.console.find(marker);
  return at == std::string::npos ? run.console : run.console.substr(at + marker.size());
}

// Runs the program in dir with arguments (each one word) and answers as its
// standard input.
inline ProgramRun RunInDir(const ScratchDir& dir, const std::string& answers,
                           const std::vector<std::string>& arguments = {}) {
  dir.Write(".answers", answers);
  std::string words;
  for (const std::string& argument : arguments) words += " " + ShellWord(argument);
  const std::string command = "cd '" + dir.path().string() + "' && '" SGP4_PROGRAM_PATH "'" +
                              words + " < .answers > .console 2> .errors";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.console = dir.Read(".console");
  run.errors = dir.Read(".errors");
  return run;
}

// StartInDir
// Given:    dir; input, the file standard input comes from (a name in dir,
//           or an absolute path such as /dev/null); arguments, after the
//           program's name; before_exec, run in the child once its
//           standard streams are set (a limit, another user), false to
//           give up; program, the program's path (a copy of it, say).
// Returned: the child's process id (-1 when none could be made): the
//           program running in dir, its console going to .console and
//           .errors there.
inline pid_t StartInDir(const ScratchDir& dir, const std::string& input,
                        const std::vector<std::string>& arguments = {},
                        const std::function<bool()>& before_exec = {},
                        const std::string& program = SGP4_PROGRAM_PATH) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
  const int in = ::open(input.c_str(), O_RDONLY);
  const int out = ::open(".console", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  const int err = ::open(".errors", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (in < 0 || out < 0 || err < 0) ::_exit(121);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  if (before_exec && !before_exec()) ::_exit(122);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(123);
}

inline std::string ReadDataFile(const std::string& name) {
  std::ifstream in(std::string(SGP4_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a file that ends its lines with CR LF (the line ends are
// checked separately).
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The time in the first 17 columns of an epoch or step line.
inline double LineTime(const std::string& line) { return std::stod(line.substr(0, 17)); }

}  // namespace sgp4ephem::detail::testing
