/*
 * Judges a reply by its last sentence alone. looksLikeQuestion lower-cases that sentence and tests
 * it in a fixed order: an offer of more help anywhere in it means no, then a closing question mark
 * means yes, then a known opening means yes even without the mark.
 */
#include "app/Agent/QuestionDetector.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <array>

namespace nimbrel::QuestionDetector {

namespace {

// Compared with a lower-cased sentence, so entries must be lower case. The blank after the first
// three keeps "whatever" and "however" from matching.
constexpr std::array<const char*, 11> kQuestionStarters{
    "which ",  "what ",     "how ",    "should i",  "do you", "want me to",
    "shall i", "would you", "can you", "could you", "are you"};

// A reply that merely offers more help is not waiting for an answer, even with a "?".
constexpr std::array<const char*, 15> kOptionalFollowUps{
    "let me know if",  "let me know when", "feel free to",     "if you'd like any",
    "if you want any", "if you want to",   "if you'd like to", "if you need any",
    "say which one",   "say the word",     "if anything else", "happy to help",
    "happy to make",   "don't hesitate",   "just let me know"};

QString trimHorizontal(const QString& s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    auto horizontal = [](QChar c) {
        return c == u' ' || c == u'\t';
    };
    while (begin < end && horizontal(s[begin]))
        ++begin;
    while (end > begin && horizontal(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

} // namespace

QString lastSentence(const QString& text) {
    QString flat = text;
    flat.replace(u'\n', u' ');
    flat = trimHorizontal(flat);
    QStringList sentences;
    QString piece;
    // Grapheme by grapheme, so a terminator followed by a combining mark stays whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, flat);
    qsizetype start = 0;
    while (start < flat.size()) {
        qsizetype next = finder.toNextBoundary();
        // Falls back to the end of the text when the finder gives no later boundary, so the loop
        // is sure to advance and finish.
        if (next < 0 || next <= start)
            next = flat.size();
        const QString grapheme = flat.mid(start, next - start);
        piece += grapheme;
        if (grapheme == u"." || grapheme == u"!" || grapheme == u"?") {
            const QString sentence = trimHorizontal(piece);
            if (!sentence.isEmpty())
                sentences << sentence;
            piece.clear();
        }
        start = next;
    }
    const QString rest = trimHorizontal(piece);
    if (!rest.isEmpty())
        sentences << rest;
    return sentences.isEmpty() ? flat : sentences.last();
}

bool looksLikeQuestion(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString sentence = lastSentence(trimmed).toLower();
    if (sentence.isEmpty())
        return false;
    // Must run before the question mark test: "Let me know if that works?" is refused here
    // although it ends in "?".
    for (const char* pattern : kOptionalFollowUps)
        if (sentence.contains(QLatin1String(pattern)))
            return false;
    if (sentence.endsWith(u'?'))
        return true;
    for (const char* starter : kQuestionStarters)
        if (sentence.startsWith(QLatin1String(starter)))
            return true;
    return false;
}

} // namespace nimbrel::QuestionDetector
