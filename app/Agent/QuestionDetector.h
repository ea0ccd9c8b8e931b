#pragma once

#include <QString>

namespace nimbrel {

// Decides whether an agent's finished reply really asks the user something, so a finished
// turn that ends in a question shows as waiting rather than done. Purely textual.
namespace QuestionDetector {
bool looksLikeQuestion(const QString& text);
// The last sentence ending in ".", "!" or "?" (line feeds count as spaces); the whole text
// when it has no terminator.
QString lastSentence(const QString& text);
} // namespace QuestionDetector

} // namespace nimbrel
