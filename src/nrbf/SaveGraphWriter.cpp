#include "nrbf/SaveGraphWriter.h"

#include <array>
#include <type_traits>

#include "nrbf/Record.h"
#include "nrbf/SaveSchema.h"
#include "nrbf/Utf8.h"

namespace cauldron::nrbf {

namespace {

constexpr std::int32_t RootId = 1;
constexpr std::int32_t LibraryId = 2;

template <class T>
const std::string& ListClassName() {
    static const std::string name = "System.Collections.Generic.List`1[[" +
                                    std::string(ElementSchema<T>::ClassName) + ", " +
                                    std::string(SaveSchema::LibraryName) + "]]";
    return name;
}

template <class T>
const std::string& ArrayClassName() {
    static const std::string name = std::string(ElementSchema<T>::ClassName) + "[]";
    return name;
}

template <class T>
using ElementOf = typename std::decay_t<T>::value_type::value_type;

void Type(ByteWriter& out, RecordType type) {
    out.Byte(static_cast<std::uint8_t>(type));
}

}  // namespace

std::int32_t SaveGraphWriter::CapacityAfterAdds(std::size_t count) {
    if (count == 0) {
        return 0;
    }
    std::int64_t capacity = 4;
    while (capacity < static_cast<std::int64_t>(count)) {
        capacity *= 2;
    }
    // List<T> stops doubling at the largest array it can make, as the count does.
    return capacity > INT32_MAX ? static_cast<std::int32_t>(count)
                                : static_cast<std::int32_t>(capacity);
}

std::variant<std::vector<std::uint8_t>, EncodeError> SaveGraphWriter::Write(const Save& save) {
    SaveGraphWriter writer;
    ByteWriter& out = writer.out_;
    // Room for every slot at about the size it takes, so the buffer rarely has to move.
    std::size_t estimate = 1024;
    SaveSchema::VisitLists(save, [&](std::string_view member, const auto& list) {
        using T = ElementOf<decltype(list)>;
        if (!list) {
            return;
        }
        if (list->size() > static_cast<std::size_t>(INT32_MAX) && writer.problem_.empty()) {
            writer.problem_ = std::string(member) + " has more elements than a list can hold";
        }
        estimate += static_cast<std::size_t>(CapacityAfterAdds(list->size())) *
                    (10 + 6 * ElementSchema<T>::Fields.size());
    });
    if (!writer.problem_.empty()) {
        return EncodeError{std::move(writer.problem_)};
    }
    writer.strings_.Reserve(estimate / 32);
    out.Reserve(estimate);

    Type(out, RecordType::SerializedStreamHeader);
    out.Int32(RootId);
    out.Int32(-1);
    out.Int32(1);
    out.Int32(0);
    Type(out, RecordType::BinaryLibrary);
    out.Int32(LibraryId);
    out.String(SaveSchema::LibraryName);

    Type(out, RecordType::ClassWithMembersAndTypes);
    out.Int32(RootId);
    out.String(SaveSchema::RootClassName);
    out.Int32(static_cast<std::int32_t>(SaveSchema::Members.size()));
    for (std::string_view member : SaveSchema::Members) {
        out.String(member);
    }
    for (std::size_t i = 0; i < SaveSchema::Members.size(); ++i) {
        out.Byte(static_cast<std::uint8_t>(BinaryType::SystemClass));
    }
    SaveSchema::VisitLists(save, [&](std::string_view, const auto& list) {
        out.String(ListClassName<ElementOf<decltype(list)>>());
    });
    out.Int32(LibraryId);
    writer.next_ = LibraryId + 1;
    std::array<std::int32_t, SaveSchema::Members.size()> listIds{};
    std::size_t index = 0;
    SaveSchema::VisitLists(save, [&](std::string_view, const auto& list) {
        if (list) {
            listIds[index] = writer.next_++;
            Type(out, RecordType::MemberReference);
            out.Int32(listIds[index]);
        } else {
            Type(out, RecordType::ObjectNull);
        }
        ++index;
    });

    // Breadth first, as .NET walks the graph: all list records, then all their arrays.
    std::array<std::int32_t, SaveSchema::Members.size()> arrayIds{};
    index = 0;
    SaveSchema::VisitLists(save, [&](std::string_view, const auto& list) {
        if (list) {
            arrayIds[index] = writer.next_++;
            writer.ListRecord<ElementOf<decltype(list)>>(listIds[index], arrayIds[index],
                                                         list->size());
        }
        ++index;
    });
    index = 0;
    bool written = true;
    SaveSchema::VisitLists(save, [&](std::string_view member, const auto& list) {
        if (list && written) {
            written = writer.ArrayRecord(member, arrayIds[index], *list);
        }
        ++index;
    });
    if (!written) {
        return EncodeError{std::move(writer.problem_)};
    }
    Type(out, RecordType::MessageEnd);
    return out.Take();
}

template <class T>
void SaveGraphWriter::ListRecord(std::int32_t listId, std::int32_t arrayId, std::size_t count) {
    Type(out_, RecordType::SystemClassWithMembersAndTypes);
    out_.Int32(listId);
    out_.String(ListClassName<T>());
    out_.Int32(3);
    out_.String("_items");
    out_.String("_size");
    out_.String("_version");
    out_.Byte(static_cast<std::uint8_t>(BinaryType::Class));
    out_.Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
    out_.Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
    out_.String(ArrayClassName<T>());
    out_.Int32(LibraryId);
    out_.Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    out_.Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    Type(out_, RecordType::MemberReference);
    out_.Int32(arrayId);
    const auto size = static_cast<std::int32_t>(count);
    out_.Int32(size);
    // One Add per element: the change counter of a list built that way.
    out_.Int32(size);
}

template <class T>
bool SaveGraphWriter::ArrayRecord(std::string_view member, std::int32_t arrayId,
                                  const std::vector<T>& list) {
    const std::int32_t capacity = CapacityAfterAdds(list.size());
    Type(out_, RecordType::BinaryArray);
    out_.Int32(arrayId);
    out_.Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
    out_.Int32(1);
    out_.Int32(capacity);
    out_.Byte(static_cast<std::uint8_t>(BinaryType::Class));
    out_.String(ElementSchema<T>::ClassName);
    out_.Int32(LibraryId);
    std::int32_t metadataId = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!ElementRecord(member, i, list[i], metadataId)) {
            return false;
        }
    }
    const T empty{};
    for (std::size_t slot = list.size(); slot < static_cast<std::size_t>(capacity); ++slot) {
        ElementRecord(member, slot, empty, metadataId);
    }
    return true;
}

template <class T>
bool SaveGraphWriter::ElementRecord(std::string_view member, std::size_t index, const T& element,
                                    std::int32_t& metadataId) {
    const std::int32_t objectId = -(next_++);
    if (metadataId != 0) {
        Type(out_, RecordType::ClassWithId);
        out_.Int32(objectId);
        out_.Int32(metadataId);
    } else {
        metadataId = objectId;
        Type(out_, RecordType::ClassWithMembersAndTypes);
        out_.Int32(objectId);
        out_.String(ElementSchema<T>::ClassName);
        out_.Int32(static_cast<std::int32_t>(ElementSchema<T>::Fields.size()));
        for (std::string_view field : ElementSchema<T>::Fields) {
            out_.String(field);
        }
        ElementSchema<T>::Visit(element, [&](const auto& field) {
            using F = std::decay_t<decltype(field)>;
            out_.Byte(static_cast<std::uint8_t>(std::is_same_v<F, std::optional<std::string>>
                                                    ? BinaryType::String
                                                    : BinaryType::Primitive));
        });
        ElementSchema<T>::Visit(element, [&](const auto& field) {
            using F = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<F, bool>) {
                out_.Byte(static_cast<std::uint8_t>(PrimitiveType::Boolean));
            } else if constexpr (std::is_same_v<F, std::int32_t>) {
                out_.Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
            }
        });
        out_.Int32(LibraryId);
    }
    std::size_t field = 0;
    bool written = true;
    ElementSchema<T>::Visit(element, [&](const auto& value) {
        using F = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<F, bool>) {
            out_.Byte(value ? 1 : 0);
        } else if constexpr (std::is_same_v<F, std::int32_t>) {
            out_.Int32(value);
        } else {
            if (written && !Text(value)) {
                written = false;
                problem_ = std::string(member) + "[" + std::to_string(index) + "]." +
                           std::string(ElementSchema<T>::Fields[field]) +
                           " is not valid UTF-8 text";
            }
        }
        ++field;
    });
    return written;
}

bool SaveGraphWriter::Text(const std::optional<std::string>& text) {
    if (!text) {
        Type(out_, RecordType::ObjectNull);
        return true;
    }
    const auto [known, inserted] = strings_.Insert(*text, static_cast<std::uint32_t>(next_));
    if (!inserted) {
        Type(out_, RecordType::MemberReference);
        out_.Int32(static_cast<std::int32_t>(known));
        return true;
    }
    // Checked once per distinct text: a reference repeats a text already found good.
    if (text->size() > static_cast<std::size_t>(INT32_MAX) ||
        Utf8::FirstInvalid(*text) != std::string_view::npos) {
        return false;
    }
    Type(out_, RecordType::BinaryObjectString);
    out_.Int32(next_++);
    out_.String(*text);
    return true;
}

}  // namespace cauldron::nrbf
