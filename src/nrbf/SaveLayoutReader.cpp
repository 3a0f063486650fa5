#include "nrbf/SaveLayoutReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "nrbf/DecodeBudget.h"
#include "nrbf/DecodeFailure.h"
#include "nrbf/Record.h"
#include "nrbf/SaveReader.h"
#include "nrbf/SaveSchema.h"
#include "nrbf/Utf8.h"

namespace cauldron::nrbf {

namespace {

using decoding::Budget;
using decoding::IdIndex;
using decoding::kNone;
using decoding::Object;

// Thrown at the first byte off the layout; the general reader takes over.
struct Deviation {};

// The longest text a std::string holds without a block of its own.
const std::size_t kInlineText = std::string().capacity();

constexpr std::uint8_t Code(RecordType type) {
    return static_cast<std::uint8_t>(type);
}
constexpr std::uint8_t Code(BinaryType type) {
    return static_cast<std::uint8_t>(type);
}
constexpr std::uint8_t Code(PrimitiveType type) {
    return static_cast<std::uint8_t>(type);
}

// Fixed stretches of the layout, built once: what stands between a record's class name and the
// next thing that may vary.
class Pattern {
  public:
    Pattern& Byte(std::uint8_t b) {
        bytes_.push_back(b);
        return *this;
    }
    Pattern& Int32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        }
        return *this;
    }
    // The names of the save are short: one length byte.
    Pattern& Name(std::string_view name) {
        bytes_.push_back(static_cast<std::uint8_t>(name.size()));
        bytes_.insert(bytes_.end(), name.begin(), name.end());
        return *this;
    }
    // A length-prefixed string of any length.
    Pattern& Text(std::string_view text) {
        std::size_t length = text.size();
        for (; length >= 0x80; length >>= 7) {
            bytes_.push_back(static_cast<std::uint8_t>(length | 0x80));
        }
        bytes_.push_back(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    const std::uint8_t* Data() const { return bytes_.data(); }
    std::size_t Size() const { return bytes_.size(); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// The root's member count, its six names and their types (each a system class, List`1).
const Pattern& RootMembers() {
    static const Pattern pattern = [] {
        Pattern p;
        p.Int32(static_cast<std::int32_t>(SaveSchema::Members.size()));
        for (std::string_view name : SaveSchema::Members) {
            p.Name(name);
        }
        for (std::size_t i = 0; i < SaveSchema::Members.size(); ++i) {
            p.Byte(Code(BinaryType::SystemClass));
        }
        return p;
    }();
    return pattern;
}

// A List`1 record's members up to the name of its array class.
const Pattern& ListMembers() {
    static const Pattern pattern = [] {
        Pattern p;
        p.Int32(3).Name("_items").Name("_size").Name("_version");
        p.Byte(Code(BinaryType::Class))
            .Byte(Code(BinaryType::Primitive))
            .Byte(Code(BinaryType::Primitive));
        return p;
    }();
    return pattern;
}

// The first element record's member count, names, types and primitive types.
template <class T>
const Pattern& ElementMembers() {
    static const Pattern pattern = [] {
        Pattern p;
        p.Int32(static_cast<std::int32_t>(ElementSchema<T>::Fields.size()));
        for (std::string_view name : ElementSchema<T>::Fields) {
            p.Name(name);
        }
        T sample{};
        ElementSchema<T>::Visit(sample, [&](const auto& field) {
            using F = std::decay_t<decltype(field)>;
            p.Byte(Code(std::is_same_v<F, std::optional<std::string>> ? BinaryType::String
                                                                      : BinaryType::Primitive));
        });
        ElementSchema<T>::Visit(sample, [&](const auto& field) {
            using F = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<F, bool>) {
                p.Byte(Code(PrimitiveType::Boolean));
            } else if constexpr (std::is_same_v<F, std::int32_t>) {
                p.Byte(Code(PrimitiveType::Int32));
            }
        });
        return p;
    }();
    return pattern;
}

// Thrown at the first id of a file that does not run away from zero on its side: the walk
// starts again with the full index of ids.
struct OutOfOrder {};

// The ids of a file whose writer counts them up from 1 and value types down from -1 (the game
// and .NET both do): each side strictly growing away from zero in file order, so none can
// repeat and no table is needed to tell. The arrays are the exception: their ids are given out
// with the list records that point at them and their records come after texts and elements
// with higher ids, so they are announced first and checked against every id that passes them.
// The growth of the general reader's index is followed in numbers only, so that the memory it
// would charge is charged here, at the same moments. Texts, on the upper side, sit in a table
// indexed by their id for the references to find them.
class CountedIds {
  public:
    explicit CountedIds(std::size_t fileSize) : textLimit_(fileSize / 4 + 4096) {}

    void Prepare(std::size_t count, Budget& budget) {
        for (Side& side : sides_) {
            side.capacity = std::max<std::size_t>(16, count);
            budget.Charge(side.capacity * sizeof(Object), 0);
        }
        // A save's ids run to about twice its objects on the upper side.
        GrowTexts(std::min(2 * count, textLimit_), budget, 0);
    }

    // An id whose record comes later, after ids that are higher.
    void Announce(std::int32_t id) {
        Side& side = SideOf(id);
        const std::uint64_t magnitude = Magnitude(id);
        if (magnitude <= side.last ||
            (side.announced > 0 && magnitude <= side.pending[side.announced - 1]) ||
            side.announced == side.pending.size()) {
            throw OutOfOrder{};
        }
        side.pending[side.announced++] = magnitude;
        side.horizon = std::min(side.horizon, magnitude);
    }
    // The record of an announced id.
    void DefineAnnounced(std::int32_t id, Budget& budget, std::size_t at) {
        Side& side = SideOf(id);
        const std::uint64_t magnitude = Magnitude(id);
        side.last = std::max(side.last, magnitude);
        Count(side, magnitude, budget, at);
    }

    [[gnu::always_inline]] void DefineObject(std::int32_t id, Budget& budget, std::size_t at) {
        // The ids of records, which the game's writer counts up: no side to choose first.
        Side& up = sides_[0];
        const auto positive = static_cast<std::uint64_t>(static_cast<std::uint32_t>(id));
        if (id > 0 && positive > up.last && positive < up.horizon) [[likely]] {
            up.last = positive;
            ++up.count;
            return;
        }
        DefineAny(id, budget, at);
    }

    void DefineAny(std::int32_t id, Budget& budget, std::size_t at) {
        Side& side = SideOf(id);
        const std::uint64_t magnitude = Magnitude(id);
        // The usual id: the next on its side, within the room counted and before the next
        // announced id.
        if (magnitude > side.last && magnitude < side.horizon) [[likely]] {
            side.last = magnitude;
            ++side.count;
            return;
        }
        DefineBeyond(side, magnitude, budget, at);
    }

    [[gnu::always_inline]] void DefineText(std::int32_t id, std::uint32_t text,
                                           std::uint32_t length, Budget& budget, std::size_t at) {
        DefineObject(id, budget, at);
        const auto slot = static_cast<std::size_t>(id);
        if (id < 0 || slot >= slots_) [[unlikely]] {
            RoomForText(id, budget, at);
        }
        texts_[slot] = (std::uint64_t{length} << 32) | (std::uint64_t{text} + 1);
    }

    bool FindText(std::int32_t id, std::uint32_t& text, std::uint32_t& length) const {
        const auto slot = static_cast<std::size_t>(id);
        if (id <= 0 || slot >= slots_ || texts_[slot] == 0) {
            return false;
        }
        text = static_cast<std::uint32_t>(texts_[slot]) - 1;
        length = static_cast<std::uint32_t>(texts_[slot] >> 32);
        return true;
    }

  private:
    struct Side {
        // The highest magnitude defined so far.
        std::uint64_t last = 0;
        // Below this, an id needs no more than counting: under the size of IdIndex's array on
        // this side and under the next announced id.
        std::uint64_t horizon = 0;
        // IdIndex's array on this side: its size, its capacity and the ids it counts.
        std::size_t size = 0;
        std::size_t capacity = 0;
        std::size_t count = 0;
        // Announced ids in rising order, and how many of them the defined ids have passed.
        std::array<std::uint64_t, SaveSchema::Members.size()> pending{};
        std::size_t announced = 0;
        std::size_t passed = 0;
    };
    static std::uint64_t Magnitude(std::int32_t id) {
        return id < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(id))
                      : static_cast<std::uint64_t>(id);
    }
    Side& SideOf(std::int32_t id) { return sides_[id < 0 ? 1 : 0]; }

    [[gnu::noinline]] void DefineBeyond(Side& side, std::uint64_t magnitude, Budget& budget,
                                        std::size_t at) {
        if (magnitude <= side.last) {
            throw OutOfOrder{};
        }
        side.last = magnitude;
        // Passing an announced id: the two must differ.
        while (side.passed < side.announced && side.pending[side.passed] <= magnitude) {
            if (side.pending[side.passed] == magnitude) {
                throw Deviation{};
            }
            ++side.passed;
        }
        Count(side, magnitude, budget, at);
    }

    // What IdIndex::Insert does to its arrays for a new id, in numbers.
    static void Count(Side& side, std::uint64_t magnitude, Budget& budget, std::size_t at) {
        if (magnitude >= side.size) {
            const std::uint64_t window = 2 * static_cast<std::uint64_t>(side.count) + 4096;
            if (magnitude <= window) {
                const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(
                    window + 1, std::max<std::uint64_t>(magnitude + 1, 2 * side.size)));
                if (size > side.capacity) {
                    const std::size_t capacity =
                        std::max<std::size_t>({16, side.capacity * 2, size});
                    budget.Charge(capacity * sizeof(Object), at);
                    budget.Refund(side.capacity * sizeof(Object));
                    side.capacity = capacity;
                }
                side.size = size;
            } else {
                budget.Charge(IdIndex::kFarNode, at);
            }
        }
        ++side.count;
        side.horizon = side.passed < side.announced
                           ? std::min<std::uint64_t>(side.size, side.pending[side.passed])
                           : side.size;
    }

    // Ids spread further than a quarter of the file's bytes, and texts below zero, are left to
    // the general index.
    [[gnu::noinline]] void RoomForText(std::int32_t id, Budget& budget, std::size_t at) {
        const auto slot = static_cast<std::size_t>(id);
        if (id < 0 || slot >= textLimit_) {
            throw OutOfOrder{};
        }
        GrowTexts(std::max(slot + 1, 2 * slots_), budget, at);
    }
    // A small save's table sits in the reader itself; a larger one takes a block.
    void GrowTexts(std::size_t slots, Budget& budget, std::size_t at) {
        if (slots <= local_.size() && texts_ == nullptr) {
            std::fill_n(local_.begin(), slots, 0);
            texts_ = local_.data();
            slots_ = slots;
            return;
        }
        budget.Charge(slots * sizeof(std::uint64_t), at);
        std::vector<std::uint64_t> grown(slots);
        std::copy(texts_, texts_ + slots_, grown.begin());
        grown.swap(heap_);
        budget.Refund(grown.size() * sizeof(std::uint64_t));
        texts_ = heap_.data();
        slots_ = slots;
    }

    std::size_t textLimit_;
    std::array<Side, 2> sides_{};
    // By id: the text's length above, where it starts in the file plus one below (0: no text
    // has this id). In local_ or in heap_.
    std::uint64_t* texts_ = nullptr;
    std::size_t slots_ = 0;
    std::array<std::uint64_t, 512> local_;
    std::vector<std::uint64_t> heap_;
};

// Any ids: the general reader's own index. A text's entry keeps where the text starts and its
// length; every other object is noted with no shape.
class IndexedIds {
  public:
    explicit IndexedIds(std::size_t) {}

    void Prepare(std::size_t count, Budget& budget) { index_.Prepare(count, budget); }

    void Announce(std::int32_t) {}
    void DefineAnnounced(std::int32_t id, Budget& budget, std::size_t at) {
        DefineObject(id, budget, at);
    }
    void DefineObject(std::int32_t id, Budget& budget, std::size_t at) {
        Insert(id, Object{static_cast<std::uint32_t>(at), kNone}, budget, at);
    }
    void DefineText(std::int32_t id, std::uint32_t text, std::uint32_t length, Budget& budget,
                    std::size_t at) {
        Insert(id, Object{text, length}, budget, at);
    }
    bool FindText(std::int32_t id, std::uint32_t& text, std::uint32_t& length) const {
        const Object* object = index_.Find(id);
        if (object == nullptr || object->shape == kNone) {
            return false;
        }
        text = object->offset;
        length = object->shape;
        return true;
    }

  private:
    void Insert(std::int32_t id, Object object, Budget& budget, std::size_t at) {
        if (!index_.Insert(id, object, budget, at)) {
            throw Deviation{};
        }
    }

    IdIndex index_;
};

constexpr std::size_t kLists = SaveSchema::Members.size();

// A new element, copied into each slot rather than built afresh: building one clears it whole
// first (value initialisation), which for the larger elements was a slow string instruction.
template <class T>
inline const T kBlank{};

// The names the game's writer gives the library and the classes, in the order of the lists.
// Other names are read as any text; these, which make up a good part of a small save, are
// compared whole instead of checked for UTF-8 byte by byte.
struct Names {
    Pattern library;
    Pattern root;
    std::array<Pattern, kLists> list;
    std::array<Pattern, kLists> array;
    std::array<Pattern, kLists> element;
};

const Names& GameNames() {
    static const Names names = [] {
        Names n;
        n.library.Text(SaveSchema::LibraryName);
        n.root.Text(SaveSchema::RootClassName);
        Save sample;
        std::size_t i = 0;
        SaveSchema::VisitLists(sample, [&](std::string_view, auto& list) {
            using T = typename std::decay_t<decltype(list)>::value_type::value_type;
            const std::string name(ElementSchema<T>::ClassName);
            n.list[i].Text("System.Collections.Generic.List`1[[" + name + ", " +
                           std::string(SaveSchema::LibraryName) + "]]");
            n.array[i].Text(name + "[]");
            n.element[i].Text(name);
            ++i;
        });
        return n;
    }();
    return names;
}

template <class Ids>
class LayoutReader {
  public:
    explicit LayoutReader(std::span<const std::uint8_t> bytes)
        : begin_(bytes.data()),
          p_(bytes.data()),
          end_(bytes.data() + bytes.size()),
          budget_(SaveReader::MemoryBound(bytes.size())),
          objects_(bytes.size()) {}

    Save Read() {
        const std::size_t size = static_cast<std::size_t>(end_ - begin_);
        if (size >= kNone) {
            Off();
        }
        // The same room as the general reader makes, charged the same way.
        objects_.Prepare(decoding::ExpectedObjects(size), budget_);

        ExpectByte(Code(RecordType::SerializedStreamHeader));
        const std::int32_t rootId = Int32();
        Int32();
        static constexpr std::uint8_t kVersion[] = {1, 0, 0, 0, 0, 0, 0, 0};
        Expect(kVersion, sizeof kVersion);
        const Names& names = GameNames();
        ExpectByte(Code(RecordType::BinaryLibrary));
        library_ = Int32();
        Name(names.library);

        std::size_t at = Offset();
        ExpectByte(Code(RecordType::ClassWithMembersAndTypes));
        if (Int32() != rootId) {
            Off();
        }
        Define(rootId, at);
        Name(names.root);
        Expect(RootMembers());
        for (std::size_t i = 0; i < kLists; ++i) {
            Name(names.list[i]);
        }
        ExpectLibrary();
        std::array<std::int32_t, kLists> listIds{};
        std::array<bool, kLists> present{};
        for (std::size_t i = 0; i < kLists; ++i) {
            const std::uint8_t type = Byte();
            if (type == Code(RecordType::MemberReference)) {
                listIds[i] = Int32();
                present[i] = true;
                ++references_;
            } else if (type != Code(RecordType::ObjectNull)) {
                Off();
            }
        }

        std::array<std::int32_t, kLists> arrayIds{};
        std::array<std::int32_t, kLists> counts{};
        for (std::size_t i = 0; i < kLists; ++i) {
            if (!present[i]) {
                continue;
            }
            at = Offset();
            ExpectByte(Code(RecordType::SystemClassWithMembersAndTypes));
            if (Int32() != listIds[i]) {
                Off();
            }
            Define(listIds[i], at);
            Name(names.list[i]);
            Expect(ListMembers());
            Name(names.array[i]);
            ExpectLibrary();
            static constexpr std::uint8_t kListTail[] = {Code(PrimitiveType::Int32),
                                                         Code(PrimitiveType::Int32),
                                                         Code(RecordType::MemberReference)};
            Expect(kListTail, sizeof kListTail);
            arrayIds[i] = Int32();
            if (arrayIds[i] == 0) {
                Off();
            }
            objects_.Announce(arrayIds[i]);
            ++references_;
            counts[i] = Int32();
            Int32();
        }

        Save save;
        std::size_t index = 0;
        SaveSchema::VisitLists(save, [&](std::string_view, auto& list) {
            const std::size_t i = index++;
            if (!present[i]) {
                list = std::nullopt;
                return;
            }
            ReadArray(*list, arrayIds[i], counts[i], names.element[i]);
        });
        ExpectByte(Code(RecordType::MessageEnd));
        if (p_ != end_) {
            Off();
        }
        if (GeneralPeak() > budget_.Limit()) {
            Off();
        }
        return save;
    }

  private:
    [[noreturn]] static void Off() { throw Deviation{}; }

    std::size_t Offset() const { return static_cast<std::size_t>(p_ - begin_); }
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
    void Need(std::size_t size) const {
        if (Left() < size) {
            Off();
        }
    }
    static std::int32_t Int32At(const std::uint8_t* at) {
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
            (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24));
    }
    std::uint8_t Byte() {
        Need(1);
        return *p_++;
    }
    std::int32_t Int32() {
        Need(4);
        const std::int32_t value = Int32At(p_);
        p_ += 4;
        return value;
    }
    void ExpectByte(std::uint8_t b) {
        if (p_ == end_ || *p_ != b) {
            Off();
        }
        ++p_;
    }
    void Expect(const std::uint8_t* bytes, std::size_t size) {
        Need(size);
        if (std::memcmp(p_, bytes, size) != 0) {
            Off();
        }
        p_ += size;
    }
    void Expect(const Pattern& pattern) { Expect(pattern.Data(), pattern.Size()); }
    void ExpectLibrary() {
        if (Int32() != library_) {
            Off();
        }
    }

    // A length-prefixed string as the general reader takes it: a length of one to five bytes
    // (below 2^31) within the bytes left, valid UTF-8.
    std::string_view Text() {
        Need(1);
        std::size_t length = *p_;
        const std::uint8_t* at = p_ + 1;
        if (length >= 0x80) {
            at = LongLength(p_, length);
        }
        if (length > static_cast<std::size_t>(end_ - at)) {
            Off();
        }
        const std::string_view text(reinterpret_cast<const char*>(at), length);
        if (!Ascii(at, length) && Utf8::FirstInvalidOfAny(text) != std::string_view::npos) {
            Off();
        }
        p_ = at + length;
        return text;
    }

    // A name as the game writes it, or any text.
    void Name(const Pattern& expected) {
        if (Left() >= expected.Size() && std::memcmp(p_, expected.Data(), expected.Size()) == 0) {
            p_ += expected.Size();
            return;
        }
        Text();
    }

    // Whether a text is all ASCII. The texts of a save are short: one or two words read where
    // the file has the bytes around them, else the general check.
    bool Ascii(const std::uint8_t* at, std::size_t length) const {
        constexpr std::uint64_t kHigh = 0x8080808080808080ull;
        if constexpr (std::endian::native == std::endian::little) {
            if (length <= 16 && end_ - at >= 8) {
                std::uint64_t head = 0;
                std::uint64_t tail = 0;
                std::memcpy(&head, at, 8);
                if (length < 8) {
                    head &= (std::uint64_t{1} << (8 * length)) - 1;
                } else {
                    std::memcpy(&tail, at + length - 8, 8);
                }
                return ((head | tail) & kHigh) == 0;
            }
        }
        return Utf8::IsAscii(std::string_view(reinterpret_cast<const char*>(at), length));
    }

    void Define(std::int32_t id, std::size_t at) {
        if (id == 0) {
            Off();
        }
        objects_.DefineObject(id, budget_, at);
    }

    template <class T>
    void ReadArray(std::vector<T>& list, std::int32_t arrayId, std::int32_t count,
                   const Pattern& name) {
        std::size_t at = Offset();
        ExpectByte(Code(RecordType::BinaryArray));
        if (Int32() != arrayId) {
            Off();
        }
        objects_.DefineAnnounced(arrayId, budget_, at);
        static constexpr std::uint8_t kSingle[] = {
            static_cast<std::uint8_t>(BinaryArrayType::Single), 1, 0, 0, 0};
        Expect(kSingle, sizeof kSingle);
        const std::int32_t length = Int32();
        // Every slot is a record of nine bytes at least.
        if (count < 0 || length < count ||
            static_cast<std::uint64_t>(length) * 9 > static_cast<std::uint64_t>(Left())) {
            Off();
        }
        ExpectByte(Code(BinaryType::Class));
        Name(name);
        ExpectLibrary();
        if (length == 0) {
            return;
        }
        if (count > 0) {
            budget_.Charge(static_cast<std::size_t>(count) * sizeof(T), at);
            list.reserve(static_cast<std::size_t>(count));
            ++readLists_;
        }

        at = Offset();
        ExpectByte(Code(RecordType::ClassWithMembersAndTypes));
        const std::int32_t first = Int32();
        Define(first, at);
        Name(name);
        Expect(ElementMembers<T>());
        ExpectLibrary();
        // The slots are read through a local cursor, which the compiler keeps in a register:
        // the texts written into the Save could otherwise be the cursor for all it knows.
        const std::uint8_t* p = p_;
        p = Element(p, list, count > 0);
        for (std::int32_t slot = 1; slot < length; ++slot) {
            if (end_ - p < 9 || p[0] != Code(RecordType::ClassWithId) || Int32At(p + 5) != first) {
                Off();
            }
            Define(Int32At(p + 1), 0);
            p = Element(p + 9, list, slot < count);
        }
        p_ = p;
    }

    // One slot's values: into the list within its count, checked and dropped past it.
    template <class T>
    [[gnu::always_inline]] const std::uint8_t* Element(const std::uint8_t* p, std::vector<T>& list,
                                                       bool keep) {
        if (keep) {
            return Values<true>(p, list.emplace_back(kBlank<T>));
        }
        return Values<false>(p, kBlank<T>);
    }

    // The element is const where its values are dropped.
    template <bool Keep, class E>
    [[gnu::flatten]] const std::uint8_t* Values(const std::uint8_t* p, E& element) {
        using T = std::remove_const_t<E>;
        const std::uint8_t* const end = end_;
        ElementSchema<T>::Visit(element, [&](auto& field) {
            using F = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<F, bool>) {
                if (p == end) {
                    Off();
                }
                if constexpr (Keep) {
                    // Other writers put other non-zero bytes for true.
                    field = *p != 0;
                }
                ++p;
            } else if constexpr (std::is_same_v<F, std::int32_t>) {
                if (end - p < 4) {
                    Off();
                }
                if constexpr (Keep) {
                    field = Int32At(p);
                }
                p += 4;
            } else {
                p = TextValue<Keep>(p, field);
            }
        });
        return p;
    }

    // A text member: null, a string, or a reference to a string read before.
    template <bool Keep, class Field>
    [[gnu::always_inline]] const std::uint8_t* TextValue(const std::uint8_t* p, Field& field) {
        const std::uint8_t* const end = end_;
        if (p == end) {
            Off();
        }
        switch (static_cast<RecordType>(*p)) {
            case RecordType::ObjectNull:
                return p + 1;
            case RecordType::BinaryObjectString: {
                // The record, its id and a length byte at least.
                if (end - p < 6) {
                    Off();
                }
                const std::int32_t id = Int32At(p + 1);
                const std::uint8_t* text = p + 5;
                std::size_t length = *text;
                if (length < 0x80) [[likely]] {
                    ++text;
                } else {
                    text = LongLength(text, length);
                }
                if (length > static_cast<std::size_t>(end - text) || id == 0) {
                    Off();
                }
                if (!Ascii(text, length) &&
                    Utf8::FirstInvalidOfAny(std::string_view(reinterpret_cast<const char*>(text),
                                                             length)) != std::string_view::npos) {
                    Off();
                }
                objects_.DefineText(id, static_cast<std::uint32_t>(text - begin_),
                                    static_cast<std::uint32_t>(length), budget_, 0);
                if constexpr (Keep) {
                    Assign(field, text, length);
                }
                return text + length;
            }
            case RecordType::MemberReference: {
                if (end - p < 5) {
                    Off();
                }
                std::uint32_t text = 0;
                std::uint32_t length = 0;
                ++references_;
                if (!objects_.FindText(Int32At(p + 1), text, length)) {
                    Off();
                }
                if constexpr (Keep) {
                    Assign(field, begin_ + text, length);
                }
                return p + 5;
            }
            default:
                Off();
        }
    }

    // A length of two to five bytes, as the general reader takes it: below 2^31.
    [[gnu::noinline]] const std::uint8_t* LongLength(const std::uint8_t* at,
                                                     std::size_t& length) const {
        length = 0;
        for (int shift = 0;; shift += 7) {
            if (at == end_) {
                Off();
            }
            const std::uint8_t part = *at++;
            if (shift == 28 && (part & 0xf8) != 0) {
                Off();
            }
            length |= static_cast<std::size_t>(part & 0x7f) << shift;
            if ((part & 0x80) == 0) {
                return at;
            }
        }
    }

    void Assign(std::optional<std::string>& field, const std::uint8_t* text, std::size_t length) {
        // A text too long to sit inside the string takes a block of its own.
        if (length > kInlineText) {
            budget_.Charge(length + 1, 0);
        }
        // The field is a fresh one, still empty: built in place with nothing to reset first.
        std::construct_at(&field, std::in_place, reinterpret_cast<const char*>(text), length);
    }

    // The most the general reader would hold for this file: what this walk charged (the same
    // index of ids with the same growth, the same lists and texts), plus what only the general
    // reader keeps: its list of references, its library index, the member shapes and types of
    // at most thirteen class records, and each list's order of fields.
    std::size_t GeneralPeak() const {
        std::size_t capacity = std::max<std::size_t>(
            16, decoding::ExpectedObjects(static_cast<std::size_t>(end_ - begin_)));
        std::size_t references = capacity;
        while (capacity < references_) {
            references = capacity * 3;
            capacity *= 2;
        }
        constexpr std::size_t kShapes = 16 * 4 * sizeof(std::uint32_t);
        constexpr std::size_t kTypes = 256;
        constexpr std::size_t kFieldOrder = 16 * sizeof(std::uint32_t);
        return budget_.Peak() + references * sizeof(std::uint32_t) +
               IdIndex::FirstInsertCost(library_) + kShapes + kTypes + readLists_ * kFieldOrder;
    }

    const std::uint8_t* begin_;
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    Budget budget_;
    Ids objects_;
    std::int32_t library_ = 0;
    std::size_t references_ = 0;
    std::size_t readLists_ = 0;
};

}  // namespace

std::optional<Save> SaveLayoutReader::Read(std::span<const std::uint8_t> bytes) {
    try {
        try {
            return LayoutReader<CountedIds>(bytes).Read();
        } catch (const OutOfOrder&) {
            return LayoutReader<IndexedIds>(bytes).Read();
        }
    } catch (const Deviation&) {
        return std::nullopt;
    } catch (const DecodeFailure&) {
        // Over the memory bound: the general reader says where.
        return std::nullopt;
    }
}

}  // namespace cauldron::nrbf
