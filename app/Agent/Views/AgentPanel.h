#pragma once

#include "app/Agent/AgentModels.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

namespace nimbrel {

class Settings;

// What the agent views show, worked out from sessions, settings and the time: the compact
// summary, the panel's header and rows, its scroll bar, the peek's lines and the preview's
// sample sessions. The QML views only lay these out.
namespace AgentPanel {

struct Counts {
    int working = 0;
    int waiting = 0;
    int done = 0;
};
Counts countStates(const std::vector<AgentSession>& sessions);

// The state the compact views sum up: waiting before working before done. `applies` is
// false when no session is in any of the three; the state is then `working`.
struct Summary {
    AgentState state = AgentState::working;
    bool applies = false;
};
Summary summarize(const Counts& counts);
// "2 need input", "1 needs input", "Working", or the summary state's label.
QString compactText(const Counts& counts);

// A session's message as the views show it: the hook's activity phrases and the preview's
// samples are text-table keys, and a notification that names only its tool carries the
// tool's name after kToolInUsePrefix; each is written in the interface language. Anything
// else is the agent's own text, as it came.
QString messageText(const QString& message);

// The display settings of the panel.
struct Options {
    std::int64_t maxRows = 5; // below 1 counts as 1
    bool showModel = true;
    bool showActivity = true;
    bool showElapsed = true;
    bool showTokens = true;

    static Options from(const Settings& settings);
};

struct Row {
    QString id;
    AgentState state = AgentState::registered;
    QString name;         // project name, else title, else the agent's short name
    QString agent;        // the agent's short name, for its tag
    QString model;        // empty: no model tag
    QString activity;     // empty: no activity line
    QString stateLabel;   // the state's short label
    QString elapsed;      // empty: not shown
    QString tokens;       // empty: not shown
    bool divider = false; // a divider follows this row
};

struct Chip {
    AgentState state;
    int count;
};

struct Content {
    std::vector<Row> rows;   // the visible sessions, in list order
    std::vector<Chip> chips; // working, waiting, done: those with at least one session
    QString tokenTotal;      // "Σ 141.2k"; empty when hidden or zero
    QString more;            // "+2 more"; empty when every session is listed
};
// The panel for `sessions` (in display order) at `now` (seconds since 1970). Counts and the
// token total cover every session, not only the listed ones.
Content build(const std::vector<AgentSession>& sessions, const Options& options, double now);

// The name a row shows for a session.
QString sessionName(const AgentSession& session);

// The panel's own scroll bar: a thumb for a list of `contentHeight` whose top edge is at
// `contentTop` (0 at the top, negative once scrolled down) in a viewport `viewportHeight`
// tall. Drawn only when the list overflows by more than a point.
struct Thumb {
    bool visible = false;
    double height = 0;
    double offset = 0; // from the viewport's top
};
Thumb scrollThumb(double contentTop, double contentHeight, double viewportHeight);

// The peek's two lines: the headline's text key and which parts of the second line show.
// An empty title or project counts as absent.
struct Peek {
    QString headlineKey;
    bool showProject = false;
    bool showDot = false;
    bool showTitle = false;
};
Peek peek(AgentState state, const QString& title, const QString& project);
// The width the peek view needs to show its headline and its second line uncut: its padding,
// the state tile and the longer of the two lines, in `font`'s family at the peek's sizes.
double peekWidth(const Peek& lines, const QString& headline, const QString& title,
                 const QString& project, const QFont& font);

// The three sample sessions of the settings preview (one waiting, one working, one done),
// as they are at `createdAt`.
std::vector<AgentSession> previewSamples(double createdAt);

} // namespace AgentPanel
} // namespace nimbrel
