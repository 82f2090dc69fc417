// kestrel-rc: compiles a preprocessed .rc file into the C++ source of a
// module's resource table, and writes a depfile naming every file it used.
//
//   kestrel-rc <preprocessed .rc> --rc <original .rc> -o <table .cpp>
//              [--depfile <file>] [-I <directory>]...
//
// Files that the .rc names are looked for in the directory of the original
// .rc, then in the -I directories. The preprocessor runs before this tool
// (see KestrelResources.cmake) with its line markers kept, so messages name
// the file and line the text came from.
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Compiler.h"
#include "TableSource.h"

namespace {

struct Arguments {
  std::string preprocessed;
  std::string rcFile;
  std::string output;
  std::string depfile;
  std::vector<std::string> includeDirectories;
};

bool parseArguments(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    auto value = [&](std::string& target) {
      if (i + 1 >= argc) return false;
      target = argv[++i];
      return true;
    };
    bool ok = true;
    if (argument == "--rc") {
      ok = value(arguments.rcFile);
    } else if (argument == "-o") {
      ok = value(arguments.output);
    } else if (argument == "--depfile") {
      ok = value(arguments.depfile);
    } else if (argument == "-I") {
      std::string directory;
      ok = value(directory);
      arguments.includeDirectories.push_back(directory);
    } else if (argument.compare(0, 2, "-I") == 0) {
      arguments.includeDirectories.push_back(argument.substr(2));
    } else if (arguments.preprocessed.empty() && argument[0] != '-') {
      arguments.preprocessed = argument;
    } else {
      ok = false;
    }
    if (!ok) return false;
  }
  return !arguments.preprocessed.empty() && !arguments.output.empty() && !arguments.rcFile.empty();
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string escapeForMake(const std::string& path) {
  std::string escaped;
  for (char c : path) {
    if (c == ' ' || c == '#') escaped += '\\';
    if (c == '$') escaped += '$';
    escaped += c;
  }
  return escaped;
}

bool writeFile(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parseArguments(argc, argv, arguments)) {
    std::cerr << "usage: kestrel-rc <preprocessed .rc> --rc <original .rc> -o <output .cpp> [--depfile <file>] "
                 "[-I <directory>]...\n";
    return 2;
  }
  std::ifstream input(arguments.preprocessed, std::ios::binary);
  if (!input) {
    std::cerr << "kestrel-rc: cannot read " << arguments.preprocessed << "\n";
    return 1;
  }
  std::ostringstream text;
  text << input.rdbuf();

  std::vector<std::string> searchPath{directoryOf(arguments.rcFile)};
  searchPath.insert(searchPath.end(), arguments.includeDirectories.begin(), arguments.includeDirectories.end());
  rc::FileFinder files(searchPath);
  rc::Compilation compilation;
  try {
    compilation = rc::compile(text.str(), arguments.rcFile, files);
  } catch (const rc::RcError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }

  if (!writeFile(arguments.output, rc::tableSource(compilation.resources, arguments.rcFile))) {
    std::cerr << "kestrel-rc: cannot write " << arguments.output << "\n";
    return 1;
  }
  if (!arguments.depfile.empty()) {
    std::set<std::string> inputs = compilation.sourceFiles;
    inputs.insert(arguments.rcFile);
    inputs.insert(files.filesRead().begin(), files.filesRead().end());
    std::string rule = escapeForMake(arguments.output) + ":";
    for (const std::string& path : inputs) rule += " \\\n  " + escapeForMake(path);
    if (!writeFile(arguments.depfile, rule + "\n")) {
      std::cerr << "kestrel-rc: cannot write " << arguments.depfile << "\n";
      return 1;
    }
  }
  return 0;
}
