/*
 * Recognises a request for help, picks out an argument that is not a known switch, and builds the
 * texts for both cases. The functions keep no state and print nothing: they return a result, and
 * the caller decides where it goes and how the process ends.
 */
#include "EntryUsage.h"

#include <cstring>

namespace nimbrel::entry {

// The match is exact and may come after other arguments: "Nimbrel a.pokegift -h" asks for help,
// "-help" does not.
bool isHelpInvocation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] && (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0))
            return true;
    return false;
}

// The first offender wins: {"--welcome", "--foo", "-x"} gives "--foo". Just "--welcome" is
// accepted here, so a help or developer switch still in the list would be reported as unknown; the
// caller has to deal with those before. A lone "-" counts as a switch too.
std::string unknownSwitch(const std::vector<std::string>& arguments) {
    // The empty check must come first, because front() on an empty string is undefined.
    for (const std::string& argument : arguments)
        if (!argument.empty() && argument.front() == '-' && argument != "--welcome")
            return argument;
    return {};
}

std::string unknownSwitchText(const std::string& name) {
    return "Nimbrel: unknown switch " + name + "\n\n" + usageText();
}

// This is plain text with no tie to the code that reads the switches, so a new or renamed switch
// has to be changed here by hand.
std::string usageText() {
    return "Usage: Nimbrel [--welcome] [FILE]\n"
           "       Nimbrel hook --agent KIND [--event NAME --session ID --project DIR "
           "--message TEXT]\n"
           "       XSCREENSAVER_WINDOW=ID Nimbrel --lock-clock\n"
           "       Nimbrel DEVELOPER-SWITCH\n"
           "\n"
           "Starts the island at the top centre of every screen of the current X11 display.\n"
           "One runs per user session: a second start hands its FILE (a .pokegift) to it.\n"
           "Quit with SIGTERM or SIGINT (kill, or Ctrl+C in its terminal); a second one, or\n"
           "5 s without the quit finishing, ends it at once.\n"
           "\n"
           "  --welcome        show the first-run welcome again\n"
           "  hook             send one coding-agent event to the running island (queued\n"
           "                   while it is not running); without --event and --session it\n"
           "                   reads the agent's JSON payload from standard input.\n"
           "                   Always exits 0.\n"
           "  --lock-clock     draw the lock-screen clock inside a screen locker's window,\n"
           "                   named by XSCREENSAVER_WINDOW (as a saver module; see README)\n"
           "  -h, --help       show this text\n"
           "\n"
           "Developer switches render or probe, then exit (on the current X display, or\n"
           "offscreen without one); pictures go to $TMPDIR, or /tmp without it:\n"
           "  --contact-sheet  weather contact sheet, weather_contact.png\n"
           "  --eq-sheet       equaliser sheet, eq_sheet.png\n"
           "  --qc-sheet       quick-controls sheet, qc_sheet.png\n"
           "  --pokemon-detail-sheet  Pokémon detail, ball bag and share card,\n"
           "                   pokemon_detail_sheet.png\n"
           "  --ddc-probe      probe external displays' brightness control (DDC/CI)\n"
           "  --grid-sheet     nook grid sheet, grid_contact.png\n"
           "  --island-match   island against the grid, island_match.png\n"
           "  --grid-sizes     tile size matrix, grid_sizes.png\n"
           "  --pokedex-sheet  Pokédex sections, pokedex_sheet.png\n"
           "  --journey-sheet  journey pages and celebration, journey_sheet.png\n";
}

} // namespace nimbrel::entry
