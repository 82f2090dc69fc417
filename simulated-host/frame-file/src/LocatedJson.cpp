/*
 * Reads JSON text into a document and notes, under each value's JSON pointer, the line the value
 * is on. parseLocatedJson first indexes the line starts, then lets nlohmann's SAX parser pull
 * characters through a counting iterator and hand each value to a builder. Iterator and builder
 * share one character count, which the builder turns into a line whenever a value is announced. A
 * builder method that returns false stops the parse, leaving a message and an offset that become
 * the FrameFileError.
 */
#include "LocatedJson.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "simhost/FrameFile.h"

namespace kestrel::simhost {
namespace {

using json = nlohmann::json;

// Deeper documents are refused: checking them recurses once per level.
constexpr size_t kMaxDepth = 64;

// Reports to `consumed` how many characters the parser has read. The parser
// announces a value right after reading its last character (a number: one
// character more), so the last character read lies on the value's line.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* position, const char* start, size_t* consumed)
      : position_(position), start_(start), consumed_(consumed) {}
  reference operator*() const { return *position_; }
  CountingIterator& operator++() {
    ++position_;
    *consumed_ = size_t(position_ - start_);
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return position_ == other.position_; }
  bool operator!=(const CountingIterator& other) const { return position_ != other.position_; }

 private:
  const char* position_;
  const char* start_;
  // Kept outside the iterator because the parser works on copies of it; each copy updates the same
  // count.
  size_t* consumed_;
};

class Lines {
 public:
  explicit Lines(const std::string& text) {
    starts_.push_back(0);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') starts_.push_back(i + 1);
    }
  }
  int lineOf(size_t offset) const {
    return int(std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin());
  }
  int columnOf(size_t offset) const { return int(offset - starts_[size_t(lineOf(offset) - 1)]) + 1; }

 private:
  std::vector<size_t> starts_;
};

// Keeps the recorded pointers equal to what json_pointer::to_string gives in LocatedJson::lineOf,
// which looks them up. The key a/b~c becomes a~1b~0c.
std::string escapeToken(const std::string& token) {
  std::string escaped;
  for (char c : token) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Builds the document as nlohmann's own DOM parser does, noting lines.
class Builder {
 public:
  Builder(LocatedJson& out, const Lines& lines, const size_t& consumed)
      : out_(out), lines_(lines), consumed_(consumed) {}

  bool null() { return add(nullptr) != nullptr; }
  bool boolean(bool value) { return add(value) != nullptr; }
  bool number_integer(json::number_integer_t value) { return add(value) != nullptr; }
  bool number_unsigned(json::number_unsigned_t value) { return add(value) != nullptr; }
  bool number_float(json::number_float_t value, const json::string_t&) { return add(value) != nullptr; }
  bool string(json::string_t& value) { return add(value) != nullptr; }
  bool binary(json::binary_t& value) { return add(json::binary(value)) != nullptr; }
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(json::string_t& key) {
    // Checked here because the assignment by key in add would silently replace the first value.
    if (open_.back().value->contains(key)) {
      error_ = "the key \"" + key + "\" is given twice in one object";
      errorOffset_ = lastOffset();
      return false;
    }
    key_ = key;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: why"
    const std::string what = error.what();
    const size_t column = what.find("column ");
    const size_t reason = column == std::string::npos ? std::string::npos : what.find(": ", column);
    // A message without a column, such as the one for a number out of range, is kept whole.
    error_ = reason == std::string::npos ? what : what.substr(reason + 2);
    errorOffset_ = position == 0 ? 0 : position - 1;
    return false;
  }

  const std::string& error() const { return error_; }
  size_t errorOffset() const { return errorOffset_; }

 private:
  struct Open {
    // Stays valid while the container is open: its parent gets no further element until then, so
    // the parent's storage does not move.
    json* value;
    std::string pointer;
  };

  size_t lastOffset() const { return consumed_ == 0 ? 0 : consumed_ - 1; }

  // Stores the value in the innermost open container, or as the document itself when none is open,
  // and returns where it now lives so that open can go on filling it in place.
  json* add(json value) {
    const int line = lines_.lineOf(lastOffset());
    json* slot = nullptr;
    std::string pointer;
    if (open_.empty()) {
      out_.document = std::move(value);
      slot = &out_.document;
    } else {
      json& parent = *open_.back().value;
      if (parent.is_object()) {
        pointer = open_.back().pointer + "/" + escapeToken(key_);
        slot = &(parent[key_] = std::move(value));
      } else {
        // The size before push_back is the new element's index, so the first one gets /0.
        pointer = open_.back().pointer + "/" + std::to_string(parent.size());
        parent.push_back(std::move(value));
        slot = &parent.back();
      }
    }
    out_.lines[pointer] = line;
    lastPointer_ = pointer;
    return slot;
  }

  bool open(json container) {
    // The outermost container is level 1, so 64 nested ones pass and the 65th is refused.
    if (open_.size() == kMaxDepth) {
      error_ = "values nest deeper than " + std::to_string(kMaxDepth) + " levels";
      errorOffset_ = lastOffset();
      return false;
    }
    // Must come before the push: add files the container under its parent and leaves its pointer
    // in lastPointer_.
    json* slot = add(std::move(container));
    open_.push_back(Open{slot, lastPointer_});
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  LocatedJson& out_;
  const Lines& lines_;
  const size_t& consumed_;
  std::vector<Open> open_;
  std::string key_;
  std::string lastPointer_;
  std::string error_;
  size_t errorOffset_ = 0;
};

}  // namespace

int LocatedJson::lineOf(const json::json_pointer& pointer) const {
  // Climbs towards the root: when /a/b is not recorded, /a is tried, then the empty pointer. The
  // root's parent is the root itself, so the empty check is what ends the loop; 0 means that not
  // even the root has a line.
  for (json::json_pointer at = pointer;; at = at.parent_pointer()) {
    const auto found = lines.find(at.to_string());
    if (found != lines.end()) return found->second;
    if (at.empty()) return 0;
  }
}

LocatedJson parseLocatedJson(const std::string& text, const std::string& fileName) {
  LocatedJson located;
  const Lines lines(text);
  size_t consumed = 0;
  Builder builder(located, lines, consumed);
  const char* start = text.data();
  const bool parsed = json::sax_parse(CountingIterator(start, start, &consumed),
                                      CountingIterator(start + text.size(), start, &consumed), &builder);
  if (!parsed) {
    const size_t offset = builder.errorOffset();
    throw FrameFileError(fileName + ":" + std::to_string(lines.lineOf(offset)) + ":" +
                         std::to_string(lines.columnOf(offset)) + ": malformed JSON: " + builder.error());
  }
  return located;
}

}  // namespace kestrel::simhost
