// The folder `play --out` writes to. Pictures an earlier run left there
// (frame-NNNN.png) are removed first, so the pictures the summary counts are
// the pictures the folder holds; nothing else in it is touched unless named.
#pragma once

#include <string>

namespace kestrel::simhost::cli {

class OutputFolder {
 public:
  // Made when missing; throws HostError when it cannot be made or cleared.
  explicit OutputFolder(std::string path);

  const std::string& path() const { return path_; }
  // DIR/frame-0007.png
  std::string picture(int loop) const;
  // DIR/NAME
  std::string file(const std::string& name) const;
  // Pictures of an earlier run taken away.
  int removed() const { return removed_; }
  // Removes DIR/NAME, a file an earlier run wrote and this one does not;
  // true when there was one.
  bool removeEarlier(const std::string& name) const;

 private:
  std::string path_;
  int removed_ = 0;
};

}  // namespace kestrel::simhost::cli
