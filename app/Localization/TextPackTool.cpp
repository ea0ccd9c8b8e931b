// Packs the text tables' data files (resources/l10n) into the C++ source of the program's
// compiled-in texts (BundledTexts.cpp reads them in place). Run by the build.
// Usage: nimbrel_text_pack <folder of parts.json and the group files> <output .cpp>
// Exits 1, writing nothing, when a data file has a fault (each is named on standard error):
// a text the program would lose must stop the build, not show as its key.
#include "app/Localization/TextTable.h"
#include "platform/Storage/AtomicWrite.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <string>

namespace {

int g_faults = 0;

void countFaults(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++g_faults;
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

// The bytes as one string literal, split into lines: printable ASCII as it is, every other
// byte as a three-digit octal escape (which no following digit can extend), and '?' escaped
// so that no two of them start a trigraph.
std::string literal(const QByteArray& bytes) {
    std::string out;
    out.reserve(std::size_t(bytes.size()) * 3);
    std::size_t lineStart = 0;
    out += '"';
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\' && c != '?') {
            out += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", u);
            out += escape;
        }
        if (out.size() - lineStart > 96) {
            out += "\"\n    \"";
            lineStart = out.size();
        }
    }
    out += '"';
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: nimbrel_text_pack <l10n folder> <output .cpp>\n");
        return 2;
    }
    qInstallMessageHandler(countFaults);
    const QList<nimbrel::TextGroup> groups =
        nimbrel::L10n::loadGroups(QString::fromLocal8Bit(argv[1]));
    if (g_faults != 0 || groups.isEmpty()) {
        std::fprintf(stderr, "nimbrel_text_pack: %s: %d fault(s) in the text tables\n", argv[1],
                     g_faults);
        return 1;
    }
    const auto pack = nimbrel::TextPack::build(groups);
    if (!pack || !nimbrel::TextPack::open(*pack)) {
        std::fprintf(stderr, "nimbrel_text_pack: the texts do not fit the pack's format\n");
        return 1;
    }

    std::string source =
        "// Made by nimbrel_text_pack from resources/l10n when the program is built.\n"
        "#include <cstddef>\n\n"
        "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n\n"
        "namespace nimbrel::L10n::detail {\n\n"
        "alignas(16) extern const char kBundledPack[] =\n    ";
    source += literal(*pack);
    source += ";\nextern const std::size_t kBundledPackSize = " + std::to_string(pack->size()) +
              ";\n\n} // namespace nimbrel::L10n::detail\n";
    nimbrel::atomic::WriteOptions options;
    options.mode = 0644;
    options.sync = false;
    if (const auto written = nimbrel::atomic::writeFile(argv[2], source, options); !written) {
        std::fprintf(stderr, "nimbrel_text_pack: cannot write %s: %s\n", argv[2],
                     written.message().c_str());
        return 1;
    }
    return 0;
}
