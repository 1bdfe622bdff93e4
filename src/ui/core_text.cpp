/*
 * Translates core messages built from English patterns with %N placeholders. Patterns compiles
 * each placeholder text of the core table, once, into an anchored regular expression with a named
 * group per placeholder, noting which parts sit in double quotes. Translate tries an exact lookup
 * first. When that gives no translation, it matches patterns in table order, translates unquoted
 * parts recursively up to kMaxDepth, keeps quoted parts unchanged and fills them into the
 * pattern's translation.
 */
#include "ui/core_text.hpp"

#include <QCoreApplication>
#include <QRegularExpression>

#include <vector>

#include "support/message_table.hpp"

namespace kestravin {
namespace {

// A service's description inside a check problem is the deepest nesting there is.
constexpr int kMaxDepth = 4;

struct Pattern {
  const char* english;
  QRegularExpression match;  // one named group "pN" per %N
  std::vector<bool> quoted;  // per N-1: the part is a name or a path and stays as it is
};

Pattern Compile(const char* english) {
  static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
  const QString text = QString::fromUtf8(english);
  Pattern pattern{english, {}, {}};
  QString expression = QStringLiteral("\\A");
  qsizetype at = 0;
  for (auto it = placeholder.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch found = it.next();
    const int n = found.captured(1).toInt();
    expression += QRegularExpression::escape(text.mid(at, found.capturedStart() - at));
    // Each %N becomes a named group that takes at least one character; the text between
    // placeholders is escaped so its dots and brackets match literally.
    expression += QStringLiteral("(?<p%1>.+)").arg(n);
    at = found.capturedEnd();
    // quoted grows to the highest N seen; a number that never appears keeps false, and its capture
    // is empty.
    if (pattern.quoted.size() < static_cast<std::size_t>(n)) pattern.quoted.resize(n, false);
    // For a text where %1 has a double quote just before and just after it, quoted[0] is true and
    // that part is never translated.
    pattern.quoted[static_cast<std::size_t>(n - 1)] = found.capturedStart() > 0 &&
                                                      text[found.capturedStart() - 1] == u'"' &&
                                                      at < text.size() && text[at] == u'"';
  }
  // \A and \z anchor the expression, so a pattern matches only a message it covers from end to
  // end.
  expression += QRegularExpression::escape(text.mid(at)) + QStringLiteral("\\z");
  pattern.match.setPattern(expression);
  return pattern;
}

const std::vector<Pattern>& Patterns() {
  static const std::vector<Pattern> patterns = [] {
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    std::vector<Pattern> compiled;
    // Texts without a placeholder are found by the exact lookup and need no pattern.
    for (const char* text : CoreTexts()) {
      if (QString::fromUtf8(text).contains(placeholder)) compiled.push_back(Compile(text));
    }
    return compiled;
  }();
  return patterns;
}

// The translated pattern with each %N replaced by its part, in one pass, so a part that
// itself holds "%2" stays as it is.
QString Fill(const QString& translated, const std::vector<QString>& parts) {
  QString out;
  for (qsizetype i = 0; i < translated.size(); ++i) {
    // With parts {"A","B"}, "%2 of %1" becomes "B of A"; "%9" with two parts, or a final "%",
    // stays as written.
    if (translated[i] == u'%' && i + 1 < translated.size()) {
      const int n = translated[i + 1].digitValue();
      if (n >= 1 && static_cast<std::size_t>(n) <= parts.size()) {
        out += parts[static_cast<std::size_t>(n - 1)];
        ++i;
        continue;
      }
    }
    out += translated[i];
  }
  return out;
}

QString Lookup(const char* english) {
  return QCoreApplication::translate(kCoreTextContext, english);
}

QString Translate(const QString& english, int depth) {
  const QByteArray key = english.toUtf8();
  const QString exact = Lookup(key.constData());
  // A lookup that changed the text counts as a translation. At kMaxDepth the lookup's result is
  // returned without pattern matching.
  if (exact != english || depth >= kMaxDepth) return exact;
  // The first matching pattern in table order wins.
  for (const Pattern& pattern : Patterns()) {
    const QRegularExpressionMatch found = pattern.match.match(english);
    if (!found.hasMatch()) continue;
    std::vector<QString> parts;
    for (std::size_t k = 0; k < pattern.quoted.size(); ++k) {
      const QString part = found.captured(QStringLiteral("p%1").arg(k + 1));
      parts.push_back(pattern.quoted[k] ? part : Translate(part, depth + 1));
    }
    return Fill(Lookup(pattern.english), parts);
  }
  // With no translation and no matching pattern, the English is shown.
  return english;
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString CoreText(std::string_view english) {
  return Translate(FromUtf8(english), 0);
}

QString CoreWord(std::string_view english) {
  // The copy supplies the null-terminated key that translate needs, which a string_view need not
  // end with.
  const std::string key(english);
  return Lookup(key.c_str());
}

}  // namespace kestravin
