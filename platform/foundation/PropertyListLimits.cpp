/*
 * Decides from the raw bytes whether a property list keeps the limits, and returns the text of the
 * first broken one or an empty string. limitBrokenBy picks the path by the first eight bytes. The
 * XML path scans tags and keeps a running depth. The binary path reads the trailer first, since
 * every later read relies on the sizes and the table position checked there, then walks the
 * objects from the top one with its own stack.
 */
#include "platform/foundation/PropertyListLimits.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::plist {
namespace {

const std::string kTooDeep = "nested deeper than " + std::to_string(kMaxNestingDepth) + " levels";

// ---- XML ----

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
  // The subtraction is unsigned, so `at` must not lie past the end; callers pass positions that
  // find returned.
  return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// The name of the tag that starts at `at` (just after "<" or "</").
std::string_view tagName(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text[end] != '>' && text[end] != '/' && text[end] != ' ' && text[end] != '\t' &&
         text[end] != '\r' && text[end] != '\n')
    ++end;
  return text.substr(at, end - at);
}

// Each branch leaves `i` on the end of what it skipped, and the shared step at the bottom moves
// past it. A construct that is never closed ends the scan with no limit reported.
std::string xmlLimitBrokenBy(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return "a NUL character in an XML property list";
  int depth = 0;
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    // Comments, character data, declarations and instructions hold no elements.
    if (startsWith(text, i, "<!--")) {
      i = text.find("-->", i + 4);
    } else if (startsWith(text, i, "<![CDATA[")) {
      i = text.find("]]>", i + 9);
    } else if (startsWith(text, i, "<?") || startsWith(text, i, "<!")) {
      i = text.find('>', i + 2);
    } else {
      const bool closing = startsWith(text, i, "</");
      const std::string_view name = tagName(text, i + (closing ? 2 : 1));
      const std::size_t end = text.find('>', i);
      if (end == std::string_view::npos) break;
      const bool container = name == "array" || name == "dict";
      // "<array/>" opens and closes at once, so it adds no level. `end` is past the "<", so the
      // index before it is valid.
      const bool empty = text[end - 1] == '/';
      if (container && closing) --depth;
      // The depth grows only when the tests before it hold, so only for an opening tag with
      // contents. Level 512 passes and level 513 is refused.
      if (container && !closing && !empty && ++depth > kMaxNestingDepth) return kTooDeep;
      i = end;
    }
    if (i == std::string_view::npos) break;
    ++i;
  }
  return "";
}

// ---- binary ----

class BinaryList {
 public:
  explicit BinaryList(const Data& bytes) : b_(bytes) {}

  std::string check() {
    // Eight bytes of header and 32 of trailer; this also keeps the subtraction below from
    // wrapping.
    if (b_.size() < 8 + 32) return "a binary property list too short for its trailer";
    const std::size_t t = b_.size() - 32;
    offsetSize_ = b_[t + 6];
    refSize_ = b_[t + 7];
    count_ = big(t + 8, 8);
    const std::uint64_t top = big(t + 16, 8);
    tableAt_ = big(t + 24, 8);
    // The order matters: the table position is known to be at most `t` before it is subtracted,
    // and the offset size is known not to be 0 before it divides. Dividing avoids the overflow
    // that count times size could have. With 10 objects and 2-byte offsets, at least 20 bytes must
    // lie between the table and the trailer.
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || count_ == 0 || count_ > b_.size() ||
        top >= count_ || tableAt_ < 8 || tableAt_ > t || (t - tableAt_) / offsetSize_ < count_)
      return "a binary property list whose trailer does not fit it";
    return walk(top);
  }

 private:
  // The big-endian number of `size` bytes at `at` (the caller checked the range).
  std::uint64_t big(std::uint64_t at, unsigned size) const {
    std::uint64_t v = 0;
    for (unsigned k = 0; k < size; ++k) v = (v << 8) | b_[at + k];
    return v;
  }
  // Compares with the room left instead of adding, since `at + length` could wrap for a huge
  // length read from the file.
  bool within(std::uint64_t at, std::uint64_t length) const { return at <= tableAt_ && length <= tableAt_ - at; }

  // Where object `index` starts (anywhere before the offset table, as
  // libplist takes it); nothing when the table points past the objects.
  std::optional<std::uint64_t> offsetOf(std::uint64_t index) const {
    // Needs `index` below count_; the trailer check then guarantees that the entry lies inside the
    // table.
    const std::uint64_t at = big(tableAt_ + index * offsetSize_, offsetSize_);
    if (at >= tableAt_) return std::nullopt;
    return at;
  }

  // The element count of the object at `at` and where its contents start.
  bool countOf(std::uint64_t at, std::uint64_t& count, std::uint64_t& contents) const {
    // A low half of 0 to 14 is the count itself; 15 says that an integer object with the count
    // follows. For bytes AF 11 01 2C the second byte gives a size of 1 << 1 = 2, the count is
    // 0x012C = 300, and the contents start at `at + 4`.
    const unsigned info = b_[at] & 0x0f;
    if (info != 0x0f) {
      count = info;
      contents = at + 1;
      return true;
    }
    if (!within(at + 1, 1) || (b_[at + 1] & 0xf0) != 0x10) return false;
    const unsigned size = 1u << (b_[at + 1] & 0x0f);
    if (size > 8 || !within(at + 2, size)) return false;
    count = big(at + 2, size);
    contents = at + 2 + size;
    return true;
  }

  // A dictionary key holding a NUL character, or one the check cannot read.
  bool keyHoldsNul(std::uint64_t index) const {
    if (index >= count_) return false;  // the walk refuses the reference
    const auto found = offsetOf(index);
    if (!found) return true;
    const std::uint64_t at = *found;
    const unsigned type = b_[at] >> 4;
    std::uint64_t count = 0, contents = 0;
    if (type != 0x5 && type != 0x6) return false;  // libplist takes only texts for keys
    if (!countOf(at, count, contents)) return true;
    const std::uint64_t unit = type == 0x6 ? 2 : 1;
    // The division bounds the count first, so the product handed to within() cannot overflow.
    if (count > tableAt_ / unit || !within(contents, count * unit)) return true;
    for (std::uint64_t k = 0; k < count; ++k) {
      // In two-byte text one zero byte is ordinary ("A" is 00 41); only a pair of zeros is a NUL
      // character.
      if (unit == 1 ? b_[contents + k] == 0 : b_[contents + 2 * k] == 0 && b_[contents + 2 * k + 1] == 0) return true;
    }
    return false;
  }

  // One object on the walk's stack, with its progress through its references. `height` and `size`
  // start with the object itself and grow as its children finish.
  struct Frame {
    std::uint64_t index;
    std::uint64_t refsAt;   // the first reference
    std::uint64_t refs;     // references in all
    std::uint64_t next = 0; // the next to visit
    std::uint64_t height = 1;  // containers on the way down from here, this one included
    std::uint64_t size = 1;
    bool container = false;
  };

  // A container's frame; false with `why` when its header is broken.
  bool open(std::uint64_t index, Frame& frame, std::string& why) const {
    const auto found = offsetOf(index);
    frame = Frame{index, 0, 0};
    if (!found) {
      why = "a binary property list whose offset table points past its objects";
      return false;
    }
    const std::uint64_t at = *found;
    const unsigned type = b_[at] >> 4;
    // Anything but an array, set or dictionary keeps zero references, which is how walk()
    // recognises a leaf.
    if (type != 0xa && type != 0xc && type != 0xd) return true;
    frame.container = true;
    std::uint64_t count = 0, contents = 0;
    // A dictionary stores all its key references and then all its value references: 3 pairs make 6
    // references, and the first 3 are the keys checked below.
    const std::uint64_t perElement = type == 0xd ? 2 : 1;
    if (!countOf(at, count, contents) || count > tableAt_ / (refSize_ * perElement) ||
        !within(contents, count * perElement * refSize_)) {
      why = "a binary property list whose container runs past its objects";
      return false;
    }
    frame.refsAt = contents;
    frame.refs = count * perElement;
    if (type == 0xd) {
      for (std::uint64_t k = 0; k < count; ++k) {
        if (keyHoldsNul(big(contents + k * refSize_, refSize_))) {
          why = "a key of a binary property list that holds a NUL character or runs past its objects";
          return false;
        }
      }
    }
    return true;
  }

  // Depth first without recursion; each object's height and size (objects
  // counted once per reference) are worked out once.
  std::string walk(std::uint64_t top) {
    enum : std::uint8_t { kNew, kOpen, kDone };
    // count_ is at most the number of bytes, so these three tables stay within 13 bytes for each
    // byte of input.
    std::vector<std::uint8_t> state(count_, kNew);
    std::vector<std::uint32_t> height(count_, 0);
    std::vector<std::uint64_t> size(count_, 0);
    // Shared references multiply: an array naming one leaf twice has size 3, an array naming that
    // array twice has 7, and ten such levels reach 2047 from very few bytes.
    const std::uint64_t sizeLimit = b_.size();
    std::vector<Frame> stack;
    std::string why;
    Frame first;
    if (!open(top, first, why)) return why;
    stack.push_back(first);
    state[top] = kOpen;
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == f.refs) {
        height[f.index] = static_cast<std::uint32_t>(f.height);
        size[f.index] = f.size;
        state[f.index] = kDone;
        // Copied because pop_back destroys the frame that `f` refers to.
        const Frame done = f;
        stack.pop_back();
        if (!stack.empty()) {
          Frame& parent = stack.back();
          parent.height = std::max(parent.height, done.height + 1);
          parent.size += done.size;
          if (parent.height > static_cast<std::uint64_t>(kMaxNestingDepth)) return kTooDeep;
          if (parent.size > sizeLimit) return "a binary property list whose shared objects outnumber its bytes";
        }
        continue;
      }
      const std::uint64_t child = big(f.refsAt + f.next * refSize_, refSize_);
      // Moved on before the child is visited, so the walk resumes at the following reference when
      // the child's frame is popped.
      ++f.next;
      if (child >= count_) return "a binary property list with a reference out of range";
      // An open object is on the stack, so the child is the current container or one around it.
      if (state[child] == kOpen) return "a binary property list that holds itself";
      // The stored results are added again without another visit, so each object is opened by the
      // walk only once.
      if (state[child] == kDone) {
        f.height = std::max<std::uint64_t>(f.height, height[child] + 1);
        f.size += size[child];
      } else {
        Frame next;
        if (!open(child, next, why)) return why;
        if (next.refs == 0) {
          // A leaf or an empty container: done at once.
          state[child] = kDone;
          // A leaf adds no level: an array of numbers has height 1, and an array holding an empty
          // array has height 2.
          height[child] = next.container ? 1 : 0;
          size[child] = 1;
          f.height = std::max<std::uint64_t>(f.height, height[child] + 1);
          f.size += 1;
        } else {
          if (stack.size() + 1 > static_cast<std::size_t>(kMaxNestingDepth)) return kTooDeep;
          state[child] = kOpen;
          stack.push_back(next);
          // push_back may have moved the frames, so `f` must not be used again in this turn.
          continue;
        }
      }
      if (f.height > static_cast<std::uint64_t>(kMaxNestingDepth)) return kTooDeep;
      // Checked after each addition, so no stored size exceeds the limit and the sums cannot
      // overflow.
      if (f.size > sizeLimit) return "a binary property list whose shared objects outnumber its bytes";
    }
    return "";
  }

  const Data& b_;
  unsigned offsetSize_ = 0;
  unsigned refSize_ = 0;
  std::uint64_t count_ = 0;
  std::uint64_t tableAt_ = 0;
};

}  // namespace

std::string limitBrokenBy(const Data& bytes) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "bplist00", 8) == 0) return BinaryList(bytes).check();
  return xmlLimitBrokenBy(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace platform::plist
