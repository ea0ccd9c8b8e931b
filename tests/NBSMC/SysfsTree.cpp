/*
 * Builds a small sysfs-like tree in a fresh temporary directory and removes it when the object
 * goes away. Supplies are created as device directories with a class link to each, and batteries
 * are supplies with a fixed type and a generated behaviour text. Attribute files go through one
 * write method, which creates parent directories and replaces old content.
 */
#include "tests/NBSMC/SysfsTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace nimbrel::test {

SysfsTree::SysfsTree() {
    std::string pattern = (fs::temp_directory_path() / "nbsmc-sysfs-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        ADD_FAILURE() << "mkdtemp failed";
    root_ = buffer.data();
    fs::create_directories(root_ / "sys/class/power_supply");
    fs::create_directories(root_ / "sys/devices");
}

SysfsTree::~SysfsTree() {
    // Removal errors are dropped, because an exception leaving a destructor would end the process.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

fs::path SysfsTree::addSupply(const std::string& name, const Attributes& attributes) {
    const fs::path device = root_ / "sys/devices/platform/test/power_supply" / name;
    fs::create_directories(device);
    for (const auto& [attribute, text] : attributes)
        write(device / attribute, text);
    // The target is relative to the link's own directory: two levels up from
    // sys/class/power_supply is sys.
    fs::create_directory_symlink("../../devices/platform/test/power_supply/" + name,
                                 root_ / "sys/class/power_supply" / name);
    return device;
}

fs::path SysfsTree::addBattery(const std::string& name, const std::string& active) {
    return addSupply(name, {{"type", "Battery\n"}, {"charge_behaviour", behaviours(active)}});
}

void SysfsTree::write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string SysfsTree::read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string behaviours(const std::string& active) {
    std::string text;
    for (const std::string choice : {"auto", "inhibit-charge", "force-discharge"}) {
        if (!text.empty())
            text += ' ';
        text += choice == active ? "[" + choice + "]" : choice;
    }
    return text + "\n";
}

} // namespace nimbrel::test
