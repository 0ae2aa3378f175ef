/*
 * Serves the fake registry's keys: OpenRead counts each open, finds the key by root and path, and
 * returns a key that reads its values in place, so a value with failRead set answers QueryInfo but
 * not QueryData.
 */
#include "tests/support/Fakes.h"

namespace test {

namespace {

class FakeKey : public platform::RegistryKey {
public:
    explicit FakeKey(const std::map<std::string, FakeRegistry::Value>& values) : values_(values) {}
    std::optional<platform::RegValueInfo> QueryInfo(const std::string& name) override {
        const auto it = values_.find(name);
        if (it == values_.end())
            return std::nullopt;
        return platform::RegValueInfo{it->second.type, static_cast<std::uint32_t>(it->second.data.size())};
    }
    std::optional<std::string> QueryData(const std::string& name, std::uint32_t size) override {
        const auto it = values_.find(name);
        if (it == values_.end() || it->second.failRead)
            return std::nullopt;
        // Data longer than `size` is cut to its first `size` bytes.
        return it->second.data.substr(0, size);
    }

private:
    // Refers into the registry's map, so the key must not outlive the FakeRegistry, and it sees
    // values set after it was opened.
    const std::map<std::string, FakeRegistry::Value>& values_;
};

} // namespace

std::unique_ptr<platform::RegistryKey> FakeRegistry::OpenRead(platform::RegRoot root, const std::string& path) {
    // Counted before the lookup, so opens of missing keys count too.
    ++opens_;
    const auto it = keys_.find({root, path});
    if (it == keys_.end())
        return nullptr;
    return std::make_unique<FakeKey>(it->second);
}

} // namespace test
