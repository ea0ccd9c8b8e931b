/*
 * Checks the two helpers that read what is being dragged: one tells whether a list of URLs holds
 * an image file, the other turns a text/uri-list payload into file URLs. Both are driven by
 * tables, where each row becomes a test of its own named through slug(). No file is opened, so the
 * paths need not exist.
 */
#include "platform/IslandWindow/DragPasteboard.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <ostream>
#include <string>

using namespace nimbrel;

namespace {

// GoogleTest accepts only letters, digits and underscores in parameter names, so "upper-case JPG"
// becomes upper_case_JPG. Names within one table must still differ after this, or the suite will
// not register.
std::string slug(const char* text) {
    std::string name = text;
    for (char& ch : name) {
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
}

struct ImageCase {
    const char* name;
    QStringList urls;
    bool image;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ImageCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

class ContainsImageFile : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ContainsImageFile, JudgesByExtensionOnly) {
    QList<QUrl> urls;
    for (const QString& url : GetParam().urls)
        urls.append(QUrl(url));
    EXPECT_EQ(containsImageFile(urls), GetParam().image);
}

// None of these files exist: only the names are looked at.
INSTANTIATE_TEST_SUITE_P(
    Extensions, ContainsImageFile,
    ::testing::Values(ImageCase{"png", {"file:///home/u/shot.png"}, true},
                      ImageCase{"upper-case JPG", {"file:///home/u/IMG_0001.JPG"}, true},
                      ImageCase{"svg", {"file:///home/u/logo.svg"}, true},
                      ImageCase{"heic", {"file:///home/u/photo.heic"}, true},
                      ImageCase{"text", {"file:///home/u/notes.txt"}, false},
                      ImageCase{"no extension", {"file:///home/u/README"}, false},
                      // A folder's name can look like an image; only files have names here.
                      ImageCase{"folder url", {"file:///home/u/pictures.png/"}, false},
                      ImageCase{"web url of an image", {"https://example.com/cat.png"}, false},
                      ImageCase{
                          "image after other files",
                          {"file:///home/u/a.pdf", "file:///home/u/b.txt", "file:///home/u/c.webp"},
                          true},
                      ImageCase{"no urls", {}, false}),
    [](const auto& info) { return slug(info.param.name); });

struct UriListCase {
    const char* name;
    QByteArray data;
    // True when the payload was cut at the size cap. Whatever follows the last line break is then
    // dropped as possibly incomplete; a payload that ends on a break loses nothing.
    bool truncated;
    // Local paths after percent-decoding, in payload order: %20 becomes a space, and the two bytes
    // %C3%A9 become one é.
    QStringList files;
};

void PrintTo(const UriListCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseUriList : public ::testing::TestWithParam<UriListCase> {};

TEST_P(ParseUriList, KeepsTheFileUrls) {
    const UriListCase& c = GetParam();
    QStringList files;
    // toLocalFile() is empty for a URL that is not a file, so one that slipped through would show
    // up as an extra empty entry.
    for (const QUrl& url : parseUriList(c.data, c.truncated))
        files.append(url.toLocalFile());
    EXPECT_EQ(files, c.files);
}

// The row with %zz needs strict parsing: QUrl's tolerant mode would repair the stray percent sign
// and let the line through.
INSTANTIATE_TEST_SUITE_P(
    Payloads, ParseUriList,
    ::testing::Values(
        UriListCase{"crlf lines",
                    "file:///tmp/a.png\r\nfile:///tmp/b.txt\r\n",
                    false,
                    {"/tmp/a.png", "/tmp/b.txt"}},
        UriListCase{"bare lf and no final break",
                    "file:///tmp/a.png\nfile:///tmp/b.txt",
                    false,
                    {"/tmp/a.png", "/tmp/b.txt"}},
        UriListCase{"percent-encoded names",
                    "file:///tmp/My%20Photo%C3%A9.png\r\n",
                    false,
                    {QString::fromUtf8("/tmp/My Photoé.png")}},
        UriListCase{"comments and blank lines",
                    "# from a file manager\r\n\r\nfile:///tmp/a\r\n",
                    false,
                    {"/tmp/a"}},
        UriListCase{"other schemes dropped",
                    "https://example.com/a.png\r\nfile:///tmp/b.png\r\ntrash:///c.png\r\n",
                    false,
                    {"/tmp/b.png"}},
        UriListCase{"invalid url dropped",
                    "file:///tmp/a b%zz.png\r\nfile:///tmp/ok.png\r\n",
                    false,
                    {"/tmp/ok.png"}},
        // Cut at the size cap: the last line may be part of a longer name.
        UriListCase{"cut payload loses its last line",
                    "file:///tmp/a.png\r\nfile:///tmp/b.pn",
                    true,
                    {"/tmp/a.png"}},
        UriListCase{"cut payload ending on a break", "file:///tmp/a.png\r\n", true, {"/tmp/a.png"}},
        UriListCase{"cut payload of one partial line", "file:///tmp/very-long-na", true, {}},
        UriListCase{"empty", "", false, {}}),
    [](const auto& info) { return slug(info.param.name); });

} // namespace
