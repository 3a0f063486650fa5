#include "nrbf/SaveGraphWriter.h"

#include <array>
#include <cstring>
#include <type_traits>

#include "nrbf/ByteWriter.h"
#include "nrbf/Record.h"
#include "nrbf/SaveSchema.h"
#include "nrbf/Utf8.h"

namespace cauldron::nrbf {

namespace {

constexpr std::int32_t RootId = 1;
constexpr std::int32_t LibraryId = 2;

template <class T>
using ElementOf = typename std::decay_t<T>::value_type::value_type;

template <class F>
constexpr bool IsText = std::is_same_v<std::decay_t<F>, std::optional<std::string>>;

std::uint8_t Code(RecordType type) {
    return static_cast<std::uint8_t>(type);
}

std::uint8_t* Put(std::uint8_t* at, RecordType type) {
    *at = Code(type);
    return at + 1;
}

std::uint8_t* Put(std::uint8_t* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    at[0] = static_cast<std::uint8_t>(bits);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
    at[2] = static_cast<std::uint8_t>(bits >> 16);
    at[3] = static_cast<std::uint8_t>(bits >> 24);
    return at + 4;
}

std::uint8_t* Put(std::uint8_t* at, const std::vector<std::uint8_t>& bytes) {
    std::memcpy(at, bytes.data(), bytes.size());
    return at + bytes.size();
}

// A length-prefixed text, seven bits of the length a byte.
std::uint8_t* Put(std::uint8_t* at, std::string_view text) {
    std::size_t rest = text.size();
    while (rest >= 0x80) {
        *at++ = static_cast<std::uint8_t>(rest | 0x80);
        rest >>= 7;
    }
    *at++ = static_cast<std::uint8_t>(rest);
    const std::size_t size = text.size();
    // Most texts are a few words: two copies that overlap beat a call to memcpy.
    if (size >= 8 && size <= 16) {
        std::memcpy(at, text.data(), 8);
        std::memcpy(at + size - 8, text.data() + size - 8, 8);
    } else if (size != 0) {
        std::memcpy(at, text.data(), size);
    }
    return at + size;
}

// The bytes of the stream up to the root's member values: the header, the game's library and the
// root's class record, which name every list's class whether the list is there or not.
const std::vector<std::uint8_t>& Prefix() {
    static const std::vector<std::uint8_t> bytes = [] {
        ByteWriter out;
        out.Byte(Code(RecordType::SerializedStreamHeader));
        out.Int32(RootId);
        out.Int32(-1);
        out.Int32(1);
        out.Int32(0);
        out.Byte(Code(RecordType::BinaryLibrary));
        out.Int32(LibraryId);
        out.String(SaveSchema::LibraryName);
        out.Byte(Code(RecordType::ClassWithMembersAndTypes));
        out.Int32(RootId);
        out.String(SaveSchema::RootClassName);
        out.Int32(static_cast<std::int32_t>(SaveSchema::Members.size()));
        for (std::string_view member : SaveSchema::Members) {
            out.String(member);
        }
        for (std::size_t i = 0; i < SaveSchema::Members.size(); ++i) {
            out.Byte(static_cast<std::uint8_t>(BinaryType::SystemClass));
        }
        const Save none;
        SaveSchema::VisitLists(none, [&](std::string_view, const auto& list) {
            using T = ElementOf<decltype(list)>;
            out.String("System.Collections.Generic.List`1[[" +
                       std::string(ElementSchema<T>::ClassName) + ", " +
                       std::string(SaveSchema::LibraryName) + "]]");
        });
        out.Int32(LibraryId);
        return out.Take();
    }();
    return bytes;
}

// The parts of one kind of list's records that are the same in every save.
template <class T>
struct Shape {
    // The list record after its id, up to its values: class name, members and their types.
    std::vector<std::uint8_t> listClass;
    // The array record after its length: the element type, its class name and library.
    std::vector<std::uint8_t> arrayElement;
    // The first element's class record after its id: name, fields, their types, library.
    std::vector<std::uint8_t> elementClass;
    // The fields of a slot past the count: null texts, false, zero.
    std::vector<std::uint8_t> defaults;
    // The most a slot after the first can take, with its texts as references.
    std::size_t slotMost = 9;

    static const Shape& Get() {
        static const Shape shape;
        return shape;
    }

  private:
    Shape() {
        const std::string className(ElementSchema<T>::ClassName);
        ByteWriter out;
        out.String("System.Collections.Generic.List`1[[" + className + ", " +
                   std::string(SaveSchema::LibraryName) + "]]");
        out.Int32(3);
        out.String("_items");
        out.String("_size");
        out.String("_version");
        out.Byte(static_cast<std::uint8_t>(BinaryType::Class));
        out.Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
        out.Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
        out.String(className + "[]");
        out.Int32(LibraryId);
        out.Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
        out.Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
        listClass = out.Take();

        out.Byte(static_cast<std::uint8_t>(BinaryType::Class));
        out.String(className);
        out.Int32(LibraryId);
        arrayElement = out.Take();

        const T empty{};
        out.String(className);
        out.Int32(static_cast<std::int32_t>(ElementSchema<T>::Fields.size()));
        for (std::string_view field : ElementSchema<T>::Fields) {
            out.String(field);
        }
        ElementSchema<T>::Visit(empty, [&](const auto& field) {
            out.Byte(static_cast<std::uint8_t>(IsText<decltype(field)> ? BinaryType::String
                                                                       : BinaryType::Primitive));
        });
        ElementSchema<T>::Visit(empty, [&](const auto& field) {
            using F = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<F, bool>) {
                out.Byte(static_cast<std::uint8_t>(PrimitiveType::Boolean));
            } else if constexpr (std::is_same_v<F, std::int32_t>) {
                out.Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
            }
        });
        out.Int32(LibraryId);
        elementClass = out.Take();

        ElementSchema<T>::Visit(empty, [&](const auto& field) {
            using F = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<F, bool>) {
                out.Byte(0);
                slotMost += 1;
            } else if constexpr (std::is_same_v<F, std::int32_t>) {
                out.Int32(0);
                slotMost += 4;
            } else {
                out.Byte(Code(RecordType::ObjectNull));
                slotMost += 5;
            }
        });
        defaults = out.Take();
    }
};

// Out of the loop that writes the slots: it runs once, for a save that is not written.
[[gnu::noinline]] std::string InvalidText(std::string_view member, std::size_t index,
                                          std::string_view field) {
    return std::string(member) + "[" + std::to_string(index) + "]." + std::string(field) +
           " is not valid UTF-8 text";
}

// The most the list records, the array record and the first slot's class record take, besides
// the slots themselves.
template <class T>
std::size_t ListRecordsMost() {
    const Shape<T>& shape = Shape<T>::Get();
    return 5 + shape.listClass.size() + 13 + 14 + shape.arrayElement.size() +
           shape.elementClass.size();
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

SaveGraphWriter::SaveGraphWriter(std::size_t most, std::size_t texts)
    : out_(most), texts_(texts, out_.data()) {}

std::variant<std::vector<std::uint8_t>, EncodeError> SaveGraphWriter::Write(const Save& save) {
    // The most the file can take: every text counted as written in full, as if none repeated.
    std::uint64_t most = Prefix().size() + 5 * SaveSchema::Members.size() + 1;
    std::uint64_t texts = 0;
    std::string problem;
    SaveSchema::VisitLists(save, [&](std::string_view member, const auto& list) {
        using T = ElementOf<decltype(list)>;
        if (!list || !problem.empty()) {
            return;
        }
        if (list->size() > static_cast<std::size_t>(INT32_MAX)) {
            problem = std::string(member) + " has more elements than a list can hold";
            return;
        }
        most += ListRecordsMost<T>() + static_cast<std::uint64_t>(CapacityAfterAdds(list->size())) *
                                           Shape<T>::Get().slotMost;
        for (const T& element : *list) {
            ElementSchema<T>::Visit(element, [&](const auto& field) {
                if constexpr (IsText<decltype(field)>) {
                    if (field) {
                        most += field->size() + 5;
                        ++texts;
                    }
                }
            });
        }
    });
    if (!problem.empty()) {
        return EncodeError{std::move(problem)};
    }
    // A text's place in the output is kept in 32 bits; no save the game can read comes near.
    if (most > UINT32_MAX || most > std::vector<std::uint8_t>().max_size()) {
        return EncodeError{"the save is larger than a save file can be"};
    }
    SaveGraphWriter writer(static_cast<std::size_t>(most), static_cast<std::size_t>(texts));
    std::uint8_t* at = Put(writer.out_.data(), Prefix());

    writer.next_ = LibraryId + 1;
    std::array<std::int32_t, SaveSchema::Members.size()> listIds{};
    std::size_t index = 0;
    SaveSchema::VisitLists(save, [&](std::string_view, const auto& list) {
        if (list) {
            listIds[index] = writer.next_++;
            at = Put(at, RecordType::MemberReference);
            at = Put(at, listIds[index]);
        } else {
            at = Put(at, RecordType::ObjectNull);
        }
        ++index;
    });

    // Breadth first, as .NET walks the graph: all list records, then all their arrays.
    std::array<std::int32_t, SaveSchema::Members.size()> arrayIds{};
    index = 0;
    SaveSchema::VisitLists(save, [&](std::string_view, const auto& list) {
        using T = ElementOf<decltype(list)>;
        if (list) {
            arrayIds[index] = writer.next_++;
            at = Put(at, RecordType::SystemClassWithMembersAndTypes);
            at = Put(at, listIds[index]);
            at = Put(at, Shape<T>::Get().listClass);
            at = Put(at, RecordType::MemberReference);
            at = Put(at, arrayIds[index]);
            const auto size = static_cast<std::int32_t>(list->size());
            at = Put(at, size);
            // One Add per element: the change counter of a list built that way.
            at = Put(at, size);
        }
        ++index;
    });
    index = 0;
    bool written = true;
    SaveSchema::VisitLists(save, [&](std::string_view member, const auto& list) {
        if (list && written) {
            written = writer.ArrayRecord(at, member, arrayIds[index], *list);
        }
        ++index;
    });
    if (!written) {
        return EncodeError{std::move(writer.problem_)};
    }
    at = Put(at, RecordType::MessageEnd);
    writer.out_.resize(static_cast<std::size_t>(at - writer.out_.data()));
    // The output was sized as if no text repeated; when a long text repeats many times most of
    // that room is unused, and the file is kept in memory until it is on disk.
    if (writer.out_.size() < most / 2) {
        writer.out_.shrink_to_fit();
    }
    return std::move(writer.out_);
}

template <class T>
bool SaveGraphWriter::ArrayRecord(std::uint8_t*& at, std::string_view member, std::int32_t arrayId,
                                  const std::vector<T>& list) {
    const Shape<T>& shape = Shape<T>::Get();
    const std::int32_t capacity = CapacityAfterAdds(list.size());
    at = Put(at, RecordType::BinaryArray);
    at = Put(at, arrayId);
    *at++ = static_cast<std::uint8_t>(BinaryArrayType::Single);
    at = Put(at, 1);
    at = Put(at, capacity);
    at = Put(at, shape.arrayElement);
    if (list.empty()) {
        return true;
    }
    // Every slot after the first points at the first one's class record.
    const std::int32_t metadataId = -next_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::int32_t objectId = -(next_++);
        if (i == 0) {
            at = Put(at, RecordType::ClassWithMembersAndTypes);
            at = Put(at, objectId);
            at = Put(at, shape.elementClass);
        } else {
            at = Put(at, RecordType::ClassWithId);
            at = Put(at, objectId);
            at = Put(at, metadataId);
        }
        // The first text that cannot be written, by its field; the rest of the slot is still
        // written in full before the encoder stops, which keeps this loop free of the error.
        std::size_t field = 0;
        std::size_t failed = ElementSchema<T>::Fields.size();
        ElementSchema<T>::Visit(list[i], [&](const auto& value) {
            using F = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<F, bool>) {
                *at++ = value ? 1 : 0;
            } else if constexpr (std::is_same_v<F, std::int32_t>) {
                at = Put(at, value);
            } else if (!Text(at, value) && failed == ElementSchema<T>::Fields.size()) {
                failed = field;
            }
            ++field;
        });
        if (failed != ElementSchema<T>::Fields.size()) {
            problem_ = InvalidText(member, i, ElementSchema<T>::Fields[failed]);
            return false;
        }
    }
    for (std::size_t slot = list.size(); slot < static_cast<std::size_t>(capacity); ++slot) {
        at = Put(at, RecordType::ClassWithId);
        at = Put(at, -(next_++));
        at = Put(at, metadataId);
        at = Put(at, shape.defaults);
    }
    return true;
}

bool SaveGraphWriter::Text(std::uint8_t*& at, const std::optional<std::string>& text) {
    if (!text) {
        at = Put(at, RecordType::ObjectNull);
        return true;
    }
    bool ascii = false;
    const std::int32_t known =
        texts_.FindOrAdd(*text, static_cast<std::uint32_t>(at - out_.data()), ascii);
    if (known != 0) {
        at = Put(at, RecordType::MemberReference);
        at = Put(at, known);
        return true;
    }
    // Checked once per distinct text: a reference repeats a text already found good.
    if (text->size() > static_cast<std::size_t>(INT32_MAX) ||
        (!ascii && Utf8::FirstInvalidOfAny(*text) != std::string_view::npos)) {
        return false;
    }
    at = Put(at, RecordType::BinaryObjectString);
    at = Put(at, next_++);
    at = Put(at, std::string_view(*text));
    return true;
}

}  // namespace cauldron::nrbf
