/*
 * Works out what the agent views display, as free functions that keep no state between calls. The
 * main path is build, which turns sessions, options and a time into rows, chips, a token total and
 * a "more" text, with help from countStates, sessionName and messageText. Summarize and
 * compactText reduce the same counts to a single state and a short text. The remaining functions
 * compute the scroll thumb, the peek's parts and width, and the preview's sessions.
 */
#include "app/Agent/Views/AgentPanel.h"

#include "app/Agent/ActivityFormatter.h"
#include "app/Agent/Views/AgentStyle.h"
#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"

#include <QFontMetricsF>

#include <algorithm>
#include <limits>

namespace nimbrel::AgentPanel {

namespace {

QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

} // namespace

QString messageText(const QString& message) {
    // Tested first, because what follows the prefix is a tool name to insert into a translated
    // phrase, not part of a key.
    const QLatin1String toolPrefix(kToolInUsePrefix.data(), qsizetype(kToolInUsePrefix.size()));
    if (message.startsWith(toolPrefix))
        return L(QStringLiteral("agent.activity.tool"), {message.mid(toolPrefix.size())});
    if (!message.startsWith(QLatin1String("agent.activity.")) &&
        !message.startsWith(QLatin1String("agent.preview.")))
        return message;
    return L(message);
}

// Sessions in any other state add to none of the three, so the sum can be smaller than the list.
Counts countStates(const std::vector<AgentSession>& sessions) {
    Counts c;
    for (const AgentSession& s : sessions) {
        c.working += s.state == AgentState::working ? 1 : 0;
        c.waiting += s.state == AgentState::waiting ? 1 : 0;
        c.done += s.state == AgentState::done ? 1 : 0;
    }
    return c;
}

// The first non-zero count in this order decides, whatever the sizes: one waiting and three
// working sessions give waiting.
Summary summarize(const Counts& counts) {
    if (counts.waiting > 0)
        return {AgentState::waiting, true};
    if (counts.working > 0)
        return {AgentState::working, true};
    if (counts.done > 0)
        return {AgentState::done, true};
    return {AgentState::working, false};
}

QString compactText(const Counts& counts) {
    if (counts.waiting > 0)
        return Lplural(QStringLiteral("agent.compact.waiting"), counts.waiting);
    if (counts.working > 0)
        return L(QStringLiteral("agent.state.working"));
    // Reached with only done sessions, or with none in the three states; the latter gives the
    // label of working, so callers need Summary::applies to tell the cases apart.
    return AgentStyle::shortLabel(summarize(counts).state);
}

Options Options::from(const Settings& settings) {
    Options o;
    o.maxRows = settings.agentMaxRows();
    o.showModel = settings.agentShowModel();
    o.showActivity = settings.agentShowActivity();
    o.showElapsed = settings.agentShowElapsed();
    o.showTokens = settings.agentShowTokens();
    return o;
}

QString sessionName(const AgentSession& session) {
    if (const auto project = projectNameOf(session.project))
        return QString::fromStdString(*project);
    if (session.title)
        return QString::fromStdString(*session.title);
    return QString::fromUtf8(shortName(session.agentKind));
}

Content build(const std::vector<AgentSession>& sessions, const Options& options, double now) {
    Content content;
    // A limit of 0 or less still shows one row. With a limit of 5, three sessions give 3 visible
    // rows and seven give 5; an empty list gives 0.
    const std::int64_t limit = std::max<std::int64_t>(1, options.maxRows);
    const auto visible = static_cast<std::size_t>(
        std::min<std::int64_t>(limit, static_cast<std::int64_t>(sessions.size())));
    std::int64_t totalTokens = 0;
    for (const AgentSession& s : sessions) {
        // Saturating: the total is a display figure, never a wrapped negative one.
        totalTokens =
            s.tokens > 0 && totalTokens > std::numeric_limits<std::int64_t>::max() - s.tokens
                ? std::numeric_limits<std::int64_t>::max()
                : totalTokens + std::max<std::int64_t>(0, s.tokens);
    }
    for (std::size_t i = 0; i < visible; ++i) {
        const AgentSession& s = sessions[i];
        Row row;
        row.id = QString::fromStdString(s.id);
        row.state = s.state;
        row.name = sessionName(s);
        row.agent = QString::fromUtf8(shortName(s.agentKind));
        if (options.showModel)
            row.model = text(s.model);
        // A session without a message shows its state's label here instead, so the line is empty
        // only when the option is off or the message itself is empty.
        if (options.showActivity)
            row.activity =
                s.message ? messageText(text(s.message)) : AgentStyle::shortLabel(s.state);
        row.stateLabel = AgentStyle::shortLabel(s.state);
        if (options.showElapsed)
            row.elapsed = AgentFormat::elapsedString(s.stateSince, now);
        if (options.showTokens && s.tokens > 0)
            row.tokens = AgentFormat::tokenString(s.tokens);
        // True for all but the last visible row: with three rows, the first two get a divider.
        row.divider = i + 1 < visible;
        content.rows.push_back(std::move(row));
    }
    const Counts counts = countStates(sessions);
    // This order fixes the order of the chips, and states without a session get none.
    for (const auto& [state, n] : {std::pair{AgentState::working, counts.working},
                                   std::pair{AgentState::waiting, counts.waiting},
                                   std::pair{AgentState::done, counts.done}}) {
        if (n >= 1)
            content.chips.push_back({state, n});
    }
    if (options.showTokens && totalTokens >= 1)
        content.tokenTotal = QStringLiteral("Σ ") + AgentFormat::tokenString(totalTokens);
    // Seven sessions with five visible leave 2 for this text.
    if (sessions.size() > visible)
        content.more =
            L(QStringLiteral("agent.more"), {static_cast<qulonglong>(sessions.size() - visible)});
    return content;
}

// The thumb's height relates to the viewport as the viewport does to the content, but is at least
// 18. For a viewport of 100, content of 400 and a top at -150, the height is 25, the progress 150
// / 300 = 0.5 and the offset 75 * 0.5 = 37.5.
Thumb scrollThumb(double contentTop, double contentHeight, double viewportHeight) {
    const double H = contentHeight;
    const double V = viewportHeight;
    // Also keeps the divisions below away from zero.
    if (V <= 0 || H - V <= 1)
        return {};
    const double T = std::max(18.0, V * V / H);
    // The clamp holds the thumb at its end position when the list is dragged beyond its first or
    // last row.
    const double P = std::clamp(-contentTop / (H - V), 0.0, 1.0);
    return {true, T, (V - T) * P};
}

Peek peek(AgentState state, const QString& title, const QString& project) {
    Peek p;
    // Every state other than waiting gets the done headline.
    p.headlineKey = state == AgentState::waiting ? QStringLiteral("agent.peek.waiting")
                                                 : QStringLiteral("agent.peek.done");
    p.showProject = !project.isEmpty();
    p.showTitle = !title.isEmpty();
    // The dot separates project and title, so it needs both.
    p.showDot = p.showProject && p.showTitle;
    return p;
}

double peekWidth(const Peek& lines, const QString& headline, const QString& title,
                 const QString& project, const QFont& font) {
    // AgentPeekView's sizes: the headline at 15 pixels, semibold; the project at 12,
    // semibold, behind a 12-pixel folder; the title at 12, regular, behind a 3-pixel dot;
    // parts 6 apart, and a filler after them.
    const auto advance = [&font](const QString& text, int pixels, QFont::Weight weight) {
        QFont f = font;
        f.setPixelSize(pixels);
        f.setWeight(weight);
        return QFontMetricsF(f).horizontalAdvance(text);
    };
    const double headlineWidth = advance(headline, 15, QFont::DemiBold);
    double second = 0;
    int parts = 0;
    if (lines.showProject) {
        second += 12 + advance(project, 12, QFont::DemiBold);
        // Counts two, because the folder and the project name are separate parts with a gap
        // between them.
        parts += 2;
    }
    if (lines.showDot) {
        second += 3;
        ++parts;
    }
    if (lines.showTitle) {
        second += advance(title, 12, QFont::Normal);
        ++parts;
    }
    if (parts > 0)
        second += 6 * parts; // between the parts, and before the filler
    // Padding 20 on both sides, the 42-point tile and the 13 beside it; 2 to spare for
    // rounding in the layout.
    return 20 + 42 + 13 + std::max(headlineWidth, second) + 20 + 2;
}

std::vector<AgentSession> previewSamples(double createdAt) {
    const auto sample = [createdAt](const char* id, AgentKind kind, const char* project,
                                    AgentState state, const char* message, const char* model,
                                    double secondsInState, std::int64_t tokens) {
        AgentSession s;
        s.id = id;
        s.agentKind = kind;
        s.project = project;
        s.state = state;
        s.message = message;
        s.model = model;
        s.source = AgentSource::hook;
        s.updatedAt = createdAt;
        s.createdAt = createdAt;
        // Set back from the creation time, so a panel built with now equal to createdAt finds the
        // first sample 42 seconds into its state.
        s.stateSince = createdAt - secondsInState;
        s.tokens = tokens;
        return s;
    };
    // The messages are text-table keys that messageText translates, so the samples follow the
    // interface language.
    return {
        sample("p1", AgentKind::claude, "/Users/me/nimbrel", AgentState::waiting,
               "agent.preview.question", "Opus 4.8", 42, 128400),
        sample("p2", AgentKind::codex, "/Users/me/landing", AgentState::working,
               "agent.activity.run.0", "GPT-5", 7, 31200),
        sample("p3", AgentKind::gemini, "/Users/me/api", AgentState::done, "agent.preview.done",
               "Gemini 2.5", 120, 9800),
    };
}

} // namespace nimbrel::AgentPanel
