#include "services/http_wire.h"

#include <algorithm>

namespace {

bool isTokenChar(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Visible characters, blanks and bytes above 127: what a field value or reason may hold.
bool isTextChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u == '\t' || (u >= 0x20 && u != 0x7F);
}

bool allOf(QByteArrayView text, bool (*test)(char)) {
  return std::all_of(text.begin(), text.end(), test);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Without the blanks at its edges; a vertical tab or form feed stays, and makes the text invalid.
QByteArrayView withoutBlanks(QByteArrayView text) {
  while (!text.isEmpty() && isBlank(text.front())) text = text.sliced(1);
  while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
  return text;
}

// A field line, "name: value", as its name and value; nullopt when the line is not one.
std::optional<std::pair<QByteArrayView, QByteArrayView>> fieldLine(QByteArrayView line) {
  const qsizetype colon = line.indexOf(':');
  if (colon <= 0) return std::nullopt;
  const QByteArrayView name = line.first(colon);
  const QByteArrayView value = withoutBlanks(line.sliced(colon + 1));
  if (!allOf(name, isTokenChar) || !allOf(value, isTextChar)) return std::nullopt;
  return std::pair{name, value};
}

// An obsolete fold: a line that starts with a blank, going on the field line before it.
bool isFold(QByteArrayView line) {
  return !line.isEmpty() && isBlank(line.front()) && allOf(line, isTextChar);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<qint64> chunkSize(QByteArrayView line) {
  // Extensions after ';' are allowed and ignored; blanks before them too.
  const qsizetype end = line.indexOf(';');
  QByteArrayView digits = end < 0 ? line : line.first(end);
  while (!digits.isEmpty() && isBlank(digits.back())) digits.chop(1);
  // Leading zeros do not count against the digits.
  while (digits.size() > 1 && digits.front() == '0') digits = digits.sliced(1);
  if (digits.isEmpty() || digits.size() > 15) return std::nullopt;  // below 2^60
  qint64 size = 0;
  for (const char c : digits) {
    const int digit = hexDigit(c);
    if (digit < 0) return std::nullopt;
    size = size * 16 + digit;
  }
  if (end >= 0 && !allOf(line.sliced(end), isTextChar)) return std::nullopt;
  return size;
}

}  // namespace

QByteArray HttpAnswerHead::field(QByteArrayView name) const {
  QByteArray joined;
  for (const auto& [key, value] : fields) {
    if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (!joined.isEmpty()) joined += ", ";
    joined += value;
  }
  return joined;
}

bool HttpAnswerHead::has(QByteArrayView name) const {
  return std::any_of(fields.begin(), fields.end(), [name](const auto& entry) {
    return entry.first.compare(name, Qt::CaseInsensitive) == 0;
  });
}

std::optional<HttpAnswerHead> HttpAnswerHead::parse(QByteArrayView head) {
  HttpAnswerHead parsed;
  qsizetype at = 0;
  bool first = true;
  while (at <= head.size()) {
    qsizetype end = head.indexOf(QByteArrayView("\r\n"), at);
    if (end < 0) end = head.size();
    const QByteArrayView line = head.sliced(at, end - at);
    at = end + 2;
    if (line.contains('\r') || line.contains('\n')) return std::nullopt;
    if (first) {
      // "HTTP/1.x SSS reason"
      first = false;
      if (line.size() < 12 || !line.startsWith("HTTP/1.") || line[8] != ' ') return std::nullopt;
      if (line[7] < '0' || line[7] > '9') return std::nullopt;
      parsed.minor = line[7] == '0' ? 0 : 1;
      int status = 0;
      for (int i = 9; i < 12; ++i) {
        if (line[i] < '0' || line[i] > '9') return std::nullopt;
        status = status * 10 + (line[i] - '0');
      }
      if (status < 100 || (line.size() > 12 && line[12] != ' ')) return std::nullopt;
      const QByteArrayView reason = line.size() > 13 ? line.sliced(13) : QByteArrayView();
      if (!allOf(reason, isTextChar)) return std::nullopt;
      parsed.status = status;
      parsed.reason = reason.toByteArray();
      continue;
    }
    if (isFold(line)) {
      // The fold and the blanks around it are one space between the two lines' text.
      if (parsed.fields.isEmpty()) return std::nullopt;
      QByteArray& value = parsed.fields.back().second;
      const QByteArrayView more = withoutBlanks(line);
      if (!more.isEmpty() && !value.isEmpty()) value += ' ';
      value += more;
      continue;
    }
    const auto field = fieldLine(line);
    if (!field) return std::nullopt;
    parsed.fields.append({field->first.toByteArray(), field->second.toByteArray()});
  }
  if (first) return std::nullopt;
  return parsed;
}

bool hasBareLineEnd(QByteArrayView bytes, qsizetype from) {
  for (qsizetype at = std::max<qsizetype>(from, 0); at < bytes.size(); ++at) {
    if (bytes[at] == '\n' && (at == 0 || bytes[at - 1] != '\r')) return true;
    if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] != '\n') return true;
  }
  return false;
}

bool ChunkedBody::takeLine(QByteArrayView& wire, qsizetype most) {
  const qsizetype end = wire.indexOf('\n');
  const QByteArrayView part = end < 0 ? wire : wire.first(end + 1);
  if (line_.size() + part.size() > most + 2) {
    state_ = State::Broken;
    return false;
  }
  line_ += part;
  wire = wire.sliced(part.size());
  if (end < 0) return false;
  if (!line_.endsWith("\r\n")) {
    state_ = State::Broken;
    return false;
  }
  line_.chop(2);
  return true;
}

ChunkedBody::State ChunkedBody::feed(QByteArrayView wire, QByteArray& out) {
  while (state_ == State::More && !wire.isEmpty()) {
    switch (step_) {
      case Step::Size: {
        if (!takeLine(wire, maxLineBytes)) break;
        const std::optional<qint64> size = chunkSize(line_);
        line_.clear();
        if (!size) {
          state_ = State::Broken;
          break;
        }
        left_ = *size;
        step_ = left_ > 0 ? Step::Data : Step::Trailer;
        break;
      }
      case Step::Data: {
        const qsizetype take = qsizetype(std::min<qint64>(left_, wire.size()));
        out.append(wire.first(take));
        wire = wire.sliced(take);
        left_ -= take;
        if (left_ == 0) step_ = Step::DataEnd;
        break;
      }
      case Step::DataEnd:
        if (!takeLine(wire, 0)) break;
        step_ = Step::Size;
        break;
      case Step::Trailer: {
        if (!takeLine(wire, maxLineBytes)) break;
        trailer_ += line_.size() + 2;
        const bool last = line_.isEmpty();
        // Each trailer line is a field line, or a fold of one, as in a head.
        const bool fold = isFold(line_);
        const bool valid = last || (fold ? trailerField_ : fieldLine(line_).has_value());
        trailerField_ = trailerField_ || (!last && !fold);
        line_.clear();
        if (!valid || trailer_ > maxTrailerBytes)
          state_ = State::Broken;
        else if (last)
          state_ = State::Done;
        break;
      }
    }
  }
  return state_;
}
