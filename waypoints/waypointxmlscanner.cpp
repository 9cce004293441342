/*
 * Reads the catalogue layout in one forward pass over UTF-16 text, without building a tree. The
 * constructor decodes the bytes and goes through the root's start tag; each call of next then
 * takes one Waypoint element or the root's end tag. The steps share pos, which moves past what has
 * matched, and a mismatch in them ends in fail, after which next keeps returning false. Values are
 * views into text or, where references had to be resolved, into decoded.
 */
#include "waypoints/waypointxmlscanner.h"

namespace {

const QLatin1StringView docType("TevraWaypoint");
const QLatin1StringView elementName("Waypoint");

constexpr int maxOtherNames = 32;

bool isBlank(char16_t c)
{
  return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool isNameStart(char16_t c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char16_t c)
{
  return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// A character XML 1.0 allows, given by its code.
bool isXmlChar(char32_t c)
{
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

// MaxNames is also the number of bits in seen and the size of values and decoded, so more names
// could not be tracked.
WaypointXmlScanner::WaypointXmlScanner(const QByteArray &bytes, std::span<const QLatin1StringView> names)
  : names(names)
{
  // A byte order mark may announce another encoding; invalid UTF-8 the
  // full reader handles its own way.
  if (names.size() > size_t(MaxNames) || bytes.startsWith("\xef\xbb\xbf") || !bytes.isValidUtf8()) {
    fail();
    return;
  }
  // text must stay unchanged from here on, as data and the values given out point into it. The
  // bytes themselves are no longer needed.
  text = QString::fromUtf8(bytes);
  data = reinterpret_cast<const char16_t *>(text.constData());
  size = text.size();
  if (!prolog())
    fail();
}

bool WaypointXmlScanner::fail()
{
  failure = true;
  return false;
}

bool WaypointXmlScanner::atText(QLatin1StringView literal) const
{
  if (size - pos < literal.size())
    return false;
  for (qsizetype i = 0; i < literal.size(); ++i) {
    if (data[pos + i] != char16_t(uchar(literal.at(i).toLatin1())))
      return false;
  }
  return true;
}

// pos stays put on a mismatch, so callers can try one alternative after another.
bool WaypointXmlScanner::take(QLatin1StringView literal)
{
  if (!atText(literal))
    return false;
  pos += literal.size();
  return true;
}

// True when at least one was passed, which callers test where XML demands a blank.
bool WaypointXmlScanner::skipBlanks()
{
  const qsizetype start = pos;
  while (pos < size && isBlank(data[pos]))
    ++pos;
  return pos > start;
}

// Through the root's start tag.
bool WaypointXmlScanner::prolog()
{
  if (take(QLatin1StringView("<?xml")) && !declaration())
    return false;
  skipBlanks();
  if (!documentType())
    return false;
  skipBlanks();
  // A longer name such as "TevraWaypoints" passes here but fails in attributes, which wants a
  // blank before a name.
  if (!take(QLatin1StringView("<")) || !take(docType))
    return false;
  bool closed = false;
  if (!attributes(false, closed))
    return false;
  if (closed) {
    // An empty root.
    skipBlanks();
    finished = true;
    return pos == size;
  }
  return true;
}

// <?xml version="1.0" encoding="UTF-8"?>, the encoding optional.
bool WaypointXmlScanner::declaration()
{
  auto pseudoAttribute = [this](QLatin1StringView name, std::initializer_list<QLatin1StringView> values) {
    if (!skipBlanks() || !take(name))
      return false;
    skipBlanks();
    if (!take(QLatin1StringView("=")))
      return false;
    skipBlanks();
    if (pos >= size || (data[pos] != '"' && data[pos] != '\''))
      return false;
    const char16_t quote = data[pos++];
    for (const QLatin1StringView value : values) {
      // The whole quoted value must match: "1.0" is taken only if the same quote follows, and pos
      // then passes that too.
      if (atText(value) && pos + value.size() < size && data[pos + value.size()] == quote) {
        pos += value.size() + 1;
        return true;
      }
    }
    return false;
  };
  if (!pseudoAttribute(QLatin1StringView("version"), {QLatin1StringView("1.0")}))
    return false;
  // A failed try may have moved pos. Going back allows for a missing encoding; with another
  // encoding, the "?>" below then does not match and the scan fails.
  const qsizetype beforeEncoding = pos;
  if (!pseudoAttribute(QLatin1StringView("encoding"), {QLatin1StringView("UTF-8"), QLatin1StringView("utf-8")}))
    pos = beforeEncoding;
  skipBlanks();
  return take(QLatin1StringView("?>"));
}

// <!DOCTYPE TevraWaypoint>, nothing declared.
bool WaypointXmlScanner::documentType()
{
  if (!take(QLatin1StringView("<!DOCTYPE")) || !skipBlanks() || !take(docType))
    return false;
  skipBlanks();
  return take(QLatin1StringView(">"));
}

bool WaypointXmlScanner::next()
{
  if (failure || finished)
    return false;
  skipBlanks();
  // Tested before "<", which would match the first character of an end tag too.
  if (take(QLatin1StringView("</"))) {
    if (!take(docType))
      return fail();
    skipBlanks();
    if (!take(QLatin1StringView(">")))
      return fail();
    skipBlanks();
    if (pos != size)
      return fail();
    finished = true;
    return false;
  }
  if (!take(QLatin1StringView("<")) || !take(elementName))
    return fail();
  bool closed = false;
  // An element with a separate end tag is well-formed but not of this layout, so it fails as well.
  if (!attributes(true, closed) || !closed)
    return fail();
  return true;
}

bool WaypointXmlScanner::attributes(bool element, bool &closed)
{
  // Only the values of the last element need clearing, and seen tells which. The root's tag keeps
  // nothing.
  if (element) {
    for (quint32 bits = seen, i = 0; bits != 0; bits >>= 1, ++i) {
      if (bits & 1u)
        values[i] = QStringView();
    }
    seen = 0;
  }
  QStringView others[maxOtherNames];
  int otherCount = 0;
  int expected = 0;
  for (;;) {
    const bool blank = skipBlanks();
    if (pos >= size)
      return false;
    if (data[pos] == '>') {
      ++pos;
      closed = false;
      return true;
    }
    if (data[pos] == '/') {
      if (!take(QLatin1StringView("/>")))
        return false;
      closed = true;
      return true;
    }
    // Names as the writer gives them; those of the reserved "xml" prefix
    // and those with a colon are left to the full reader.
    if (!blank || !isNameStart(data[pos]))
      return false;
    const qsizetype start = pos;
    while (pos < size && isNameChar(data[pos]))
      ++pos;
    const QStringView name(data + start, pos - start);
    if (name.startsWith(QLatin1StringView("xml"), Qt::CaseInsensitive))
      return false;
    skipBlanks();
    if (!take(QLatin1StringView("=")))
      return false;
    skipBlanks();

    int index = -1;
    if (element) {
      // The writer's order first.
      const int count = int(names.size());
      // After Name (0) expected is 1, so Description matches at once. Where an attribute was left
      // out, the search below finds the next one and expected follows it.
      if (expected < count && name == names[size_t(expected)])
        index = expected;
      else {
        for (int i = 0; i < count; ++i) {
          if (name == names[size_t(i)]) {
            index = i;
            break;
          }
        }
      }
    }
    if (index >= 0) {
      if (has(index))
        return false;
      seen |= 1u << index;
      expected = index + 1;
      // Each index has its own decoded buffer, because all values of an element must last until
      // the next step.
      if (!attributeValue(values[index], decoded[index]))
        return false;
      continue;
    }
    // Attributes not asked for are still checked for repeats and for valid values, then dropped;
    // more than maxOtherNames of them fail the scan.
    for (int i = 0; i < otherCount; ++i) {
      if (others[i] == name)
        return false;
    }
    if (otherCount == maxOtherNames)
      return false;
    others[otherCount++] = name;
    QStringView unused;
    QString scratch;
    if (!attributeValue(unused, scratch))
      return false;
  }
}

// A quoted value; where it holds references, decoded holds its text.
bool WaypointXmlScanner::attributeValue(QStringView &value, QString &decoded)
{
  if (pos >= size || (data[pos] != '"' && data[pos] != '\''))
    return false;
  const char16_t quote = data[pos++];
  const qsizetype start = pos;
  // The text since the last reference, not yet in decoded.
  qsizetype run = start;
  bool references = false;
  // Tabs and line ends, which a reader turns into blanks, and every other
  // control character end the scan.
  for (;;) {
    if (pos >= size)
      return false;
    const char16_t c = data[pos];
    if (c == quote)
      break;
    if (c < 0x20 || c == '<')
      return false;
    if (c == '&') {
      if (!references) {
        decoded.resize(0);
        references = true;
      }
      // Plain text is copied in runs: with "A", a reference to "&" and then "B", the "A" goes in
      // here, reference adds the "&", and "B" follows once the closing quote is found.
      decoded.append(QStringView(data + run, pos - run));
      if (!reference(decoded))
        return false;
      run = pos;
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c >= 0xDC00 || pos + 1 >= size || data[pos + 1] < 0xDC00 || data[pos + 1] > 0xDFFF)
        return false;
      pos += 2;
      continue;
    }
    if (c == 0xFFFE || c == 0xFFFF)
      return false;
    ++pos;
  }
  if (references) {
    decoded.append(QStringView(data + run, pos - run));
    // Taken after the last append, since an append may move the buffer.
    value = decoded;
  } else {
    value = QStringView(data + start, pos - start);
  }
  ++pos;
  return true;
}

// At "&": one of the five named entities or a character reference.
bool WaypointXmlScanner::reference(QString &decoded)
{
  ++pos;
  static const struct
  {
    QLatin1StringView name;
    char16_t c;
  } named[] = {{QLatin1StringView("amp;"), '&'},
               {QLatin1StringView("lt;"), '<'},
               {QLatin1StringView("gt;"), '>'},
               {QLatin1StringView("quot;"), '"'},
               {QLatin1StringView("apos;"), '\''}};
  for (const auto &entity : named) {
    if (take(entity.name)) {
      decoded.append(QChar(entity.c));
      return true;
    }
  }
  if (!take(QLatin1StringView("#")))
    return false;
  const bool hex = take(QLatin1StringView("x"));
  char32_t code = 0;
  int digits = 0;
  for (; pos < size && data[pos] != ';'; ++pos, ++digits) {
    const char16_t c = data[pos];
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0)
      return false;
    code = code * (hex ? 16 : 10) + char32_t(digit);
    // Checked at each digit, so code is at most 0x10FFFF before the next multiplication and cannot
    // wrap round.
    if (code > 0x10FFFF)
      return false;
  }
  // Refuses a missing ";", a reference without digits, and codes such as 0 or a single surrogate.
  if (pos >= size || digits == 0 || !isXmlChar(code))
    return false;
  ++pos;
  if (code > 0xFFFF) {
    // Code 0x1F600, for one, becomes 0xD83D and 0xDE00.
    const QChar pair[2] = {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
    decoded.append(pair, 2);
  } else {
    decoded.append(QChar(char16_t(code)));
  }
  return true;
}
