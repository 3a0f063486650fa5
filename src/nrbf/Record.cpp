/*
 * Converts numbers and flags to and from their stored bits, wraps contents as a Value, and gives
 * the width of primitive types.
 */
#include "nrbf/Record.h"

namespace cauldron::nrbf {

PrimitiveValue PrimitiveValue::Int32(std::int32_t value) {
    // Goes through uint32_t so the sign does not spread into the upper half of bits: -1 is kept as
    // 0xffffffff.
    return {PrimitiveType::Int32, static_cast<std::uint32_t>(value), {}};
}

PrimitiveValue PrimitiveValue::Boolean(bool value) {
    return {PrimitiveType::Boolean, value ? 1u : 0u, {}};
}

std::int32_t PrimitiveValue::AsInt32() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// Writers other than .NET's put other non-zero bytes for true; they still mean true.
bool PrimitiveValue::AsBoolean() const {
    return bits != 0;
}

Value Value::Raw(PrimitiveValue primitive) {
    return Value{std::move(primitive), 0};
}

Value Value::Of(Record record) {
    // The record moves to the heap, since a Value owns nested records by pointer.
    return Value{std::make_unique<Record>(std::move(record)), 0};
}

std::size_t PrimitiveWidth(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Null and String land here too, so the width is never 0.
        default:
            return 1;
    }
}

}  // namespace cauldron::nrbf
