#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>
#include <utility>

// The parts of an HTTP/1.1 answer as they come off the wire, read strictly: anything malformed is
// refused, never guessed at, and every line has a bound.

// The status line and header fields of an answer, without the empty line that ends them.
struct HttpAnswerHead {
  int status = 0;
  // Of HTTP/1.x: 0, or 1 for 1.1 and every later 1.x (read as 1.1).
  int minor = 1;
  QByteArray reason;
  // In arrival order; values without the blanks (SP, HTAB) at their edges, an obsolete fold
  // (a line that starts with a blank, going on the one before) read as one space.
  QList<std::pair<QByteArray, QByteArray>> fields;

  // Every field of that name (any case), joined by ", "; empty when absent.
  QByteArray field(QByteArrayView name) const;
  bool has(QByteArrayView name) const;

  // The head, its lines ended by CRLF; nullopt when it is not one.
  static std::optional<HttpAnswerHead> parse(QByteArrayView head);
};

// Whether bytes holds a CR or LF that is not part of a CRLF, from `from` on (a CR at its very end
// may be one yet): no line of a head ends that way.
bool hasBareLineEnd(QByteArrayView bytes, qsizetype from = 0);

// A chunked body decoded as its bytes arrive, in pieces of any size.
class ChunkedBody {
 public:
  enum class State { More, Done, Broken };
  // A size line (with its extensions) or a trailer line longer than this is broken.
  static constexpr qsizetype maxLineBytes = 4096;
  // All trailer lines together.
  static constexpr qsizetype maxTrailerBytes = 64 * 1024;

  // Appends the data in `wire` to out; Done once the last chunk and its trailer have passed
  // (bytes after it are left unread), Broken at the first malformed byte.
  State feed(QByteArrayView wire, QByteArray& out);
  State state() const { return state_; }

 private:
  enum class Step { Size, Data, DataEnd, Trailer };
  // Takes a line ended by CRLF from wire into line_; true once it is whole.
  bool takeLine(QByteArrayView& wire, qsizetype most);

  Step step_ = Step::Size;
  State state_ = State::More;
  QByteArray line_;
  qint64 left_ = 0;  // of the current chunk's data
  qsizetype trailer_ = 0;
  bool trailerField_ = false;  // a trailer field has come, which a fold may go on
};
