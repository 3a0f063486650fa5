#pragma once

#include <optional>
#include <string>
#include <type_traits>

namespace cauldron {

// Small helpers for the save's templates over other subsystems' records: lists hold records by
// value or by pointer, and a text field may be a plain string or one that can be unset.
class RecordRef {
  public:
    template <typename T>
    static auto& Of(T& entry) {
        if constexpr (std::is_pointer_v<T>) {
            return *entry;
        } else {
            return entry;
        }
    }

    template <typename T>
    static bool IsNull(const T& entry) {
        if constexpr (std::is_pointer_v<T>) {
            return entry == nullptr;
        } else {
            return false;
        }
    }

    template <typename Field>
    static std::optional<std::string> Text(const Field& field) {
        return std::optional<std::string>(field);
    }

    // A null text in the file leaves a plain string empty and an optional one unset.
    template <typename Field>
    static void SetText(Field& field, const std::optional<std::string>& saved) {
        if constexpr (std::is_same_v<Field, std::optional<std::string>>) {
            field = saved;
        } else {
            field = saved.value_or(std::string());
        }
    }
};

}  // namespace cauldron
