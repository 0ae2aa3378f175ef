/*
 * Reads text values from one registry key opened through a platform source; ReadString needs
 * OpenKeyReadOnly to have succeeded first, and read or type failures throw ERegistryException.
 */
#include "framework/RegistryReader.h"

namespace fw {

ERegistryException::ERegistryException(Fault fault, const std::string& value)
    : Exception((fault == Fault::InvalidType ? "Invalid data type for '" : "Failed to get data for '") + value + "'"),
      fault_(fault), value_(value) {}

bool TRegistry::OpenKeyReadOnly(const std::string& path) {
    // A new open replaces, and so releases, any key held before, even when the open fails.
    key_ = source_.OpenRead(root_, path);
    return key_ != nullptr;
}

std::string TRegistry::ReadString(const std::string& name) {
    if (!key_)
        throw ERegistryException(ERegistryException::Fault::ReadFailed, name);
    const auto info = key_->QueryInfo(name);
    if (!info || info->size == 0)
        return {};
    const auto data = key_->QueryData(name, info->size);
    if (!data)
        throw ERegistryException(ERegistryException::Fault::ReadFailed, name);
    if (info->type != platform::kRegSz && info->type != platform::kRegExpandSz)
        throw ERegistryException(ERegistryException::Fault::InvalidType, name);
    // With no NUL in the data, find yields npos and the whole data is kept.
    return data->substr(0, data->find('\0'));
}

} // namespace fw
