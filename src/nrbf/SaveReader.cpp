#include "nrbf/SaveReader.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "nrbf/ByteReader.h"
#include "nrbf/DecodeBudget.h"
#include "nrbf/DecodeFailure.h"
#include "nrbf/RecordReader.h"
#include "nrbf/RecordRules.h"
#include "nrbf/SaveLayoutReader.h"
#include "nrbf/SaveSchema.h"

namespace cauldron::nrbf {

namespace {

using decoding::Budget;
using decoding::IdIndex;
using decoding::kNone;
using decoding::Object;
using decoding::Push;
using decoding::Reserve;

// The longest text a std::string holds without a block of its own.
const std::size_t kInlineText = std::string().capacity();

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// The members of one class record: where its member names start, how many, and their types
// (two bytes each in `types`: BinaryTypeEnum and PrimitiveTypeEnum) when the record has them.
struct Shape {
    std::uint32_t record = 0;
    std::uint32_t names = 0;
    std::uint32_t count = 0;
    std::uint32_t types = kNone;
};

std::size_t FixedWidth(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
            return 0;
        default:
            return PrimitiveWidth(type);
    }
}

class Decoder {
  public:
    Decoder(std::span<const std::uint8_t> bytes)
        : bytes_(bytes), in_(bytes), budget_(SaveReader::MemoryBound(bytes.size())) {}

    Save Decode() {
        if (bytes_.size() >= kNone) {
            ByteReader::Fail(0, "a file smaller than 4 GiB (it has " +
                                    Number(static_cast<std::int64_t>(bytes_.size())) + " bytes)");
        }
        Check();
        checked_ = true;
        return Build();
    }

  private:
    // A member's place among the values of a class record: the type it is declared with (a
    // record of any kind when the record declares none) and where its value starts.
    struct MemberType {
        BinaryType binary = BinaryType::Object;
        PrimitiveType primitive = PrimitiveType::Int32;
    };

    // A class record as the second pass sees it.
    struct ClassView {
        std::uint32_t shape = kNone;
        std::size_t values = 0;
        std::int32_t objectId = 0;
        std::size_t offset = 0;
    };

    // --- The first pass: every record checked, where each object starts noted. ---

    void Check() {
        // A save holds an object every 20 to 40 bytes, half of them on each side of the ids, and
        // a reference every 40 or so: room for that much at once, up to a few hundred KiB.
        const std::size_t expected = decoding::ExpectedObjects(bytes_.size());
        objects_.Prepare(expected, budget_);
        Reserve(references_, expected, budget_, 0);
        const std::uint8_t first = in_.Byte("a SerializedStreamHeader record (type 0)");
        if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            ByteReader::Fail(0,
                             "a SerializedStreamHeader record (type 0), not type " + Number(first));
        }
        rootId_ = in_.Int32("the root id");
        in_.Int32("the header id");
        const std::size_t versionAt = in_.Offset();
        const std::int32_t major = in_.Int32("the major version");
        const std::int32_t minor = in_.Int32("the minor version");
        if (major != 1 || minor != 0) {
            ByteReader::Fail(versionAt, "format version 1.0 (the file says " + Number(major) + "." +
                                            Number(minor) + ")");
        }
        while (SkimRecord(Place::TopLevel(), 0) != RecordType::MessageEnd) {
        }
        if (!in_.AtEnd()) {
            ByteReader::Fail(in_.Offset(), "the end of the file after MessageEnd (" +
                                               Number(static_cast<std::int64_t>(in_.Remaining())) +
                                               " bytes follow)");
        }
        for (const std::uint32_t reference : references_) {
            const std::int32_t id = Int32At(reference + 1);
            if (objects_.Find(id) == nullptr) {
                ByteReader::Fail(reference + 1,
                                 "a reference to an object of the file (no record defines id " +
                                     Number(id) + ")");
            }
        }
        budget_.Refund(references_.capacity() * sizeof(std::uint32_t));
        std::vector<std::uint32_t>().swap(references_);
        if (objects_.Find(rootId_) == nullptr) {
            ByteReader::Fail(1, "a root id that an object of the file has (no record defines id " +
                                    Number(rootId_) + ")");
        }
    }

    // Reads one record (and the libraries before it); in the second pass, steps over it.
    RecordType SkimRecord(Place place, int depth) {
        if (depth > RecordReader::MaximumDepth) {
            ByteReader::Fail(in_.Offset(), "records nested at most " +
                                               Number(RecordReader::MaximumDepth) + " deep");
        }
        while (in_.Peek(place.IsTopLevel() ? "a record or MessageEnd" : "a value record") ==
               static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            SkimLibrary();
        }
        const std::size_t at = in_.Offset();
        const auto type = static_cast<RecordType>(in_.Byte("a record type"));
        if (!Allows(place, type)) {
            RejectPlace(type, at, place);
        }
        nullRun_ = 1;
        switch (type) {
            case RecordType::BinaryObjectString: {
                const std::size_t idAt = in_.Offset();
                Define(in_.Int32("an object id"), at, kNone, idAt);
                in_.String("a string");
                break;
            }
            case RecordType::MemberReference:
                in_.Int32("a referenced id");
                if (!checked_) {
                    Push(references_, static_cast<std::uint32_t>(at), budget_, at);
                }
                break;
            case RecordType::ObjectNull:
            case RecordType::MessageEnd:
                break;
            case RecordType::ObjectNullMultiple:
                nullRun_ = in_.Int32("a null count");
                break;
            case RecordType::ObjectNullMultiple256:
                nullRun_ = in_.Byte("a null count");
                break;
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembers: {
                const std::uint32_t shape = SkimClassInfo(at, type);
                SkimValues(shape, depth);
                break;
            }
            case RecordType::ClassWithId: {
                const std::size_t idAt = in_.Offset();
                const std::int32_t objectId = in_.Int32("an object id");
                const std::size_t metadataAt = in_.Offset();
                const std::int32_t metadataId = in_.Int32("a metadata id");
                const Object* metadata = objects_.Find(metadataId);
                if (metadata == nullptr || metadata->shape == kNone) {
                    ByteReader::Fail(metadataAt,
                                     "the id of an earlier class record (no class record before "
                                     "has id " +
                                         Number(metadataId) + ")");
                }
                // The metadata's shape, already flattened should it be a ClassWithId itself,
                // so that no chain of them is ever followed.
                const std::uint32_t shape = metadata->shape;
                Define(objectId, at, shape, idAt);
                SkimValues(shape, depth);
                break;
            }
            case RecordType::BinaryArray:
                SkimBinaryArray(at, depth);
                break;
            case RecordType::ArraySinglePrimitive: {
                const std::size_t idAt = in_.Offset();
                Define(in_.Int32("an object id"), at, kNone, idAt);
                const std::size_t lengthAt = in_.Offset();
                const std::int32_t length = in_.Int32("an array length");
                const PrimitiveType primitive = ReadPrimitiveType("the array's PrimitiveTypeEnum");
                in_.RequireRoom(length, PrimitiveWidth(primitive), "array elements", lengthAt);
                SkipPrimitives(primitive, length);
                break;
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                const std::size_t idAt = in_.Offset();
                Define(in_.Int32("an object id"), at, kNone, idAt);
                const std::size_t lengthAt = in_.Offset();
                const std::int32_t length = in_.Int32("an array length");
                if (length < 0) {
                    ByteReader::Fail(lengthAt, "an array length that is not negative (it says " +
                                                   Number(length) + ")");
                }
                SkimElements(
                    at, length,
                    type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String,
                    depth);
                break;
            }
            case RecordType::MemberPrimitiveTyped:
                SkipPrimitive(ReadPrimitiveType("a PrimitiveTypeEnum"));
                break;
            default:
                ByteReader::Fail(at, "a record of an object graph (got record type " +
                                         Number(static_cast<std::uint8_t>(type)) + ")");
        }
        return type;
    }

    void SkimLibrary() {
        const std::size_t at = in_.Offset();
        in_.Byte("a BinaryLibrary record");
        const std::size_t idAt = in_.Offset();
        const std::int32_t libraryId = in_.Int32("a library id");
        if (!checked_ &&
            !libraries_.Insert(libraryId, Object{static_cast<std::uint32_t>(at)}, budget_, at)) {
            ByteReader::Fail(
                idAt, "a library id not used before (" + Number(libraryId) + " is defined twice)");
        }
        in_.String("a library name");
    }

    void RequireLibrary(std::int32_t libraryId, std::size_t offset) {
        if (!checked_ && libraries_.Find(libraryId) == nullptr) {
            ByteReader::Fail(offset,
                             "the id of an earlier BinaryLibrary record (no library has "
                             "id " +
                                 Number(libraryId) + ")");
        }
    }

    void Define(std::int32_t objectId, std::size_t at, std::uint32_t shape, std::size_t idAt) {
        if (checked_) {
            return;
        }
        if (objectId == 0) {
            ByteReader::Fail(idAt, "a non-zero object id");
        }
        if (!objects_.Insert(objectId, Object{static_cast<std::uint32_t>(at), shape}, budget_,
                             idAt)) {
            ByteReader::Fail(idAt, "an object id not used before (" + Number(objectId) +
                                       " is already defined at byte " +
                                       Number(objects_.Find(objectId)->offset + 1) + ")");
        }
    }

    // The id, name, member names and (for the typed kinds) member types and library of a class
    // record; its shape, new in the first pass and found again in the second.
    std::uint32_t SkimClassInfo(std::size_t at, RecordType type) {
        const std::size_t idAt = in_.Offset();
        const std::int32_t objectId = in_.Int32("an object id");
        std::uint32_t index = kNone;
        if (checked_) {
            index = objects_.Find(objectId)->shape;
        } else {
            index = static_cast<std::uint32_t>(shapes_.size());
            Define(objectId, at, index, idAt);
        }
        in_.String("a class name");
        const std::size_t countAt = in_.Offset();
        const std::int32_t count = in_.Int32("a member count");
        in_.RequireRoom(count, 1, "members", countAt);
        const auto names = static_cast<std::uint32_t>(in_.Offset());
        for (std::int32_t i = 0; i < count; ++i) {
            in_.String("a member name");
        }
        Shape shape{static_cast<std::uint32_t>(at), names, static_cast<std::uint32_t>(count),
                    kNone};
        if (type == RecordType::ClassWithMembersAndTypes ||
            type == RecordType::SystemClassWithMembersAndTypes) {
            shape.types = SkimMemberTypes(shape.count);
        }
        if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
            const std::size_t libraryAt = in_.Offset();
            RequireLibrary(in_.Int32("a library id"), libraryAt);
        }
        if (!checked_) {
            Push(shapes_, shape, budget_, at);
        }
        return index;
    }

    std::uint32_t SkimMemberTypes(std::uint32_t count) {
        in_.RequireRoom(count, 1, "member types", in_.Offset());
        const auto first = static_cast<std::uint32_t>(types_.size());
        if (!checked_) {
            Reserve(types_, types_.size() + 2 * std::size_t{count}, budget_, in_.Offset());
        }
        const std::size_t kindsAt = in_.Offset();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = in_.Offset();
            const std::uint8_t kind = in_.Byte("a member's BinaryTypeEnum");
            if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                ByteReader::Fail(at, "a BinaryTypeEnum (0 to 7, not " + Number(kind) + ")");
            }
            if (!checked_) {
                types_.push_back(kind);
                types_.push_back(0);
            }
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto kind = static_cast<BinaryType>(bytes_[kindsAt + i]);
            const PrimitiveType primitive = SkimAdditionalInfo(kind);
            if (!checked_) {
                types_[first + 2 * i + 1] = static_cast<std::uint8_t>(primitive);
            }
        }
        return first;
    }

    PrimitiveType SkimAdditionalInfo(BinaryType type) {
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return ReadPrimitiveType("a PrimitiveTypeEnum");
            case BinaryType::SystemClass:
                in_.String("a system class name");
                break;
            case BinaryType::Class: {
                in_.String("a class name");
                const std::size_t at = in_.Offset();
                RequireLibrary(in_.Int32("a library id"), at);
                break;
            }
            default:
                break;
        }
        return PrimitiveType::Int32;
    }

    PrimitiveType ReadPrimitiveType(const char* what) {
        const std::size_t at = in_.Offset();
        const std::uint8_t type = in_.Byte(what);
        if (type < 1 || type == 4 || type > static_cast<std::uint8_t>(PrimitiveType::UInt64)) {
            ByteReader::Fail(at, std::string(what) + " of a value type (1 to 16 but 4, not " +
                                     Number(type) + ")");
        }
        return static_cast<PrimitiveType>(type);
    }

    void SkipPrimitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Char:
                in_.Char("a Char");
                break;
            case PrimitiveType::Decimal:
                in_.String("a Decimal");
                break;
            default:
                in_.Skip(FixedWidth(type), "a primitive value");
                break;
        }
    }

    void SkipPrimitives(PrimitiveType type, std::int64_t count) {
        const std::size_t width = FixedWidth(type);
        if (width != 0) {
            in_.Skip(static_cast<std::size_t>(count) * width, "array elements");
            return;
        }
        for (std::int64_t i = 0; i < count; ++i) {
            SkipPrimitive(type);
        }
    }

    MemberType TypeOf(const Shape& shape, std::uint32_t member) const {
        if (shape.types == kNone) {
            return {};
        }
        return {static_cast<BinaryType>(types_[shape.types + 2 * member]),
                static_cast<PrimitiveType>(types_[shape.types + 2 * member + 1])};
    }

    // Steps over one member value of its declared type.
    void SkimValue(MemberType type, int depth) {
        if (type.binary == BinaryType::Primitive) {
            // The save's members are Int32 and Boolean: those first.
            if (type.primitive == PrimitiveType::Int32) {
                in_.Skip(4, "a primitive value");
            } else if (type.primitive == PrimitiveType::Boolean) {
                in_.Skip(1, "a primitive value");
            } else {
                SkipPrimitive(type.primitive);
            }
        } else {
            SkimMemberRecord(type.binary, depth + 1);
        }
    }

    // A member's record. Null, a reference and a string, which make up nearly every member of
    // a save, are read here as SkimRecord reads them; the rest go to SkimRecord.
    void SkimMemberRecord(BinaryType binary, int depth) {
        const std::size_t at = in_.Offset();
        if (depth <= RecordReader::MaximumDepth && at < bytes_.size()) {
            const Place place = Place::Member(binary);
            const auto type = static_cast<RecordType>(bytes_[at]);
            if (Allows(place, type)) {
                switch (type) {
                    case RecordType::ObjectNull:
                        in_.Skip(1, "a record type");
                        nullRun_ = 1;
                        return;
                    case RecordType::MemberReference:
                        in_.Skip(1, "a record type");
                        nullRun_ = 1;
                        in_.Int32("a referenced id");
                        if (!checked_) {
                            Push(references_, static_cast<std::uint32_t>(at), budget_, at);
                        }
                        return;
                    case RecordType::BinaryObjectString: {
                        in_.Skip(1, "a record type");
                        nullRun_ = 1;
                        const std::size_t idAt = in_.Offset();
                        Define(in_.Int32("an object id"), at, kNone, idAt);
                        in_.String("a string");
                        return;
                    }
                    default:
                        break;
                }
            }
        }
        SkimRecord(Place::Member(binary), depth);
    }

    void SkimValues(std::uint32_t shapeIndex, int depth) {
        const Shape shape = shapes_[shapeIndex];
        if (shape.types == kNone || shape.count > kRunMembers) {
            for (std::uint32_t i = 0; i < shape.count; ++i) {
                SkimValue(TypeOf(shape, i), depth);
            }
            return;
        }
        // The elements of an array share one shape: its members are grouped once into runs of
        // fixed-width values, each stepped over in one move, between the records.
        if (runShape_ != shapeIndex) {
            PlanRuns(shape);
            runShape_ = shapeIndex;
        }
        for (std::uint32_t r = 0; r < runCount_; ++r) {
            const Run run = runs_[r];
            if (run.width != 0) {
                if (in_.Remaining() >= run.width) {
                    in_.Skip(run.width, "a primitive value");
                } else {
                    // Short: member by member, so the fault names the first that is cut off.
                    for (std::uint32_t i = run.first; i < run.first + run.count; ++i) {
                        SkimValue(TypeOf(shape, i), depth);
                    }
                }
            } else {
                SkimValue(TypeOf(shape, run.first), depth);
                // A class record nested in this member planned its own shape's runs over ours.
                if (runShape_ != shapeIndex) {
                    PlanRuns(shape);
                    runShape_ = shapeIndex;
                }
            }
        }
    }

    // Groups a shape's members into runs: consecutive primitives of a fixed width make one run
    // of their summed width; any other member is a run of its own (width 0).
    void PlanRuns(const Shape& shape) {
        runCount_ = 0;
        for (std::uint32_t i = 0; i < shape.count; ++i) {
            const MemberType type = TypeOf(shape, i);
            const std::size_t width =
                type.binary == BinaryType::Primitive ? FixedWidth(type.primitive) : 0;
            if (width != 0 && runCount_ > 0 && runs_[runCount_ - 1].width != 0) {
                runs_[runCount_ - 1].width += static_cast<std::uint32_t>(width);
                ++runs_[runCount_ - 1].count;
            } else {
                runs_[runCount_++] = Run{i, 1, static_cast<std::uint32_t>(width)};
            }
        }
    }

    void SkimBinaryArray(std::size_t at, int depth) {
        const std::size_t idAt = in_.Offset();
        Define(in_.Int32("an object id"), at, kNone, idAt);
        const std::size_t kindAt = in_.Offset();
        const std::uint8_t kind = in_.Byte("a BinaryArrayTypeEnum");
        if (kind > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            ByteReader::Fail(kindAt, "a BinaryArrayTypeEnum (0 to 5, not " + Number(kind) + ")");
        }
        const auto arrayType = static_cast<BinaryArrayType>(kind);
        const std::size_t rankAt = in_.Offset();
        const std::int32_t rank = ReadArrayRank(in_);
        std::int64_t slots = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            ReadArrayLength(in_, slots);
        }
        if (HasLowerBounds(arrayType)) {
            for (std::int32_t i = 0; i < rank; ++i) {
                in_.Int32("an array lower bound");
            }
        }
        const std::size_t elementAt = in_.Offset();
        const std::uint8_t elementType = in_.Byte("the element's BinaryTypeEnum");
        if (elementType > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            ByteReader::Fail(elementAt,
                             "a BinaryTypeEnum (0 to 7, not " + Number(elementType) + ")");
        }
        const auto element = static_cast<BinaryType>(elementType);
        const PrimitiveType primitive = SkimAdditionalInfo(element);
        if (element == BinaryType::Primitive) {
            in_.RequireRoom(slots, PrimitiveWidth(primitive), "array elements", rankAt);
            SkipPrimitives(primitive, slots);
        } else {
            SkimElements(at, slots, element, depth);
        }
    }

    void SkimElements(std::size_t arrayAt, std::int64_t slots, BinaryType elementType, int depth) {
        // One record fills at least one slot and takes at least one byte, so the loop ends
        // within the file.
        std::int64_t filled = 0;
        std::int64_t inlineClasses = 0;
        bool leading = true;
        while (filled < slots) {
            const std::size_t at = in_.Offset();
            const RecordType type = SkimElement(elementType, depth + 1);
            if (leading && IsClassRecord(type)) {
                ++inlineClasses;
            } else {
                leading = false;
            }
            std::int64_t covers = 1;
            if (type == RecordType::ObjectNullMultiple ||
                type == RecordType::ObjectNullMultiple256) {
                covers = nullRun_;
            }
            if (covers < 1 || covers > slots - filled) {
                ByteReader::Fail(at + 1, "a null count from 1 to the " + Number(slots - filled) +
                                             " slots left (it says " + Number(covers) + ")");
            }
            filled += covers;
        }
        if (!checked_ && arrayCount_ < arrays_.size()) {
            arrays_[arrayCount_++] = {static_cast<std::uint32_t>(arrayAt),
                                      static_cast<std::uint32_t>(inlineClasses)};
        }
    }

    // One slot's record. The ClassWithId records that make up nearly every slot of a save are
    // read here as SkimRecord reads them; the rest go to SkimRecord.
    RecordType SkimElement(BinaryType elementType, int depth) {
        const std::size_t at = in_.Offset();
        const Place place = Place::Element(elementType);
        if (depth <= RecordReader::MaximumDepth && in_.Remaining() >= 9 &&
            bytes_[at] == static_cast<std::uint8_t>(RecordType::ClassWithId) &&
            Allows(place, RecordType::ClassWithId)) {
            const std::int32_t metadataId = Int32At(at + 5);
            const Object* metadata = objects_.Find(metadataId);
            if (metadata != nullptr && metadata->shape != kNone) {
                const std::uint32_t shape = metadata->shape;
                in_.Skip(9, "a ClassWithId record");
                nullRun_ = 1;
                Define(Int32At(at + 1), at, shape, at + 1);
                SkimValues(shape, depth);
                return RecordType::ClassWithId;
            }
        }
        return SkimRecord(place, depth);
    }

    // How many slots, from the first, hold a class record of their own, for the array records
    // noted in the first pass; -1 for an array it did not note.
    std::int64_t LeadingClassRecords(std::uint32_t arrayAt) const {
        for (std::size_t i = 0; i < arrayCount_; ++i) {
            if (arrays_[i].offset == arrayAt) {
                return arrays_[i].classes;
            }
        }
        return -1;
    }

    // --- The second pass: from the root into the Save. ---

    std::int32_t Int32At(std::size_t at) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes_[at]) |
                                         (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
                                         (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) |
                                         (static_cast<std::uint32_t>(bytes_[at + 3]) << 24));
    }
    RecordType TypeAt(std::size_t at) const { return static_cast<RecordType>(bytes_[at]); }

    // The first pass has checked every record, so the second steps over the usual ones with
    // no checks at all: these read the bytes as the first pass found them.

    // A length-prefixed string at `at`: where it ends, and its text in `text` when asked.
    std::size_t StepString(std::size_t at, std::string_view* text = nullptr) const {
        std::size_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t part = bytes_[at++];
            length |= static_cast<std::size_t>(part & 0x7f) << shift;
            if ((part & 0x80) == 0) {
                break;
            }
        }
        if (text != nullptr) {
            *text = std::string_view(reinterpret_cast<const char*>(bytes_.data() + at), length);
        }
        return at + length;
    }

    // Where the values of the class record at `at` start.
    std::size_t ValuesOf(std::size_t at) const {
        const RecordType type = TypeAt(at);
        if (type == RecordType::ClassWithId) {
            return at + 9;
        }
        std::size_t p = StepString(at + 5);
        const auto count = static_cast<std::uint32_t>(Int32At(p));
        p += 4;
        for (std::uint32_t i = 0; i < count; ++i) {
            p = StepString(p);
        }
        if (type == RecordType::ClassWithMembersAndTypes ||
            type == RecordType::SystemClassWithMembersAndTypes) {
            const std::size_t kinds = p;
            p += count;
            for (std::uint32_t i = 0; i < count; ++i) {
                switch (static_cast<BinaryType>(bytes_[kinds + i])) {
                    case BinaryType::Primitive:
                    case BinaryType::PrimitiveArray:
                        p += 1;
                        break;
                    case BinaryType::SystemClass:
                        p = StepString(p);
                        break;
                    case BinaryType::Class:
                        p = StepString(p) + 4;
                        break;
                    default:
                        break;
                }
            }
        }
        if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
            p += 4;
        }
        return p;
    }

    // Steps over one member value of its declared type.
    std::size_t StepValue(std::size_t at, MemberType type) {
        if (type.binary == BinaryType::Primitive) {
            if (type.primitive == PrimitiveType::Int32) {
                return at + 4;
            }
            if (type.primitive == PrimitiveType::Boolean) {
                return at + 1;
            }
            const std::size_t width = FixedWidth(type.primitive);
            if (width != 0) {
                return at + width;
            }
            in_.Seek(at);
            SkipPrimitive(type.primitive);
            return in_.Offset();
        }
        at = PastLibraries(at);
        switch (TypeAt(at)) {
            case RecordType::ObjectNull:
                return at + 1;
            case RecordType::MemberReference:
                return at + 5;
            case RecordType::BinaryObjectString:
                return StepString(at + 5);
            case RecordType::ClassWithId:
                return StepValues(objects_.Find(Int32At(at + 1))->shape, at + 9);
            default:
                return SkipRecordAt(at, Place::Member(type.binary));
        }
    }

    std::size_t StepValues(std::uint32_t shapeIndex, std::size_t at) {
        const Shape shape = shapes_[shapeIndex];
        for (std::uint32_t i = 0; i < shape.count; ++i) {
            at = StepValue(at, TypeOf(shape, i));
        }
        return at;
    }

    // Steps over the class record at `at`.
    std::size_t StepClassRecord(std::size_t at) {
        return StepValues(objects_.Find(Int32At(at + 1))->shape, ValuesOf(at));
    }

    // Steps over the record at `at`, returning where the next one starts.
    std::size_t SkipRecordAt(std::size_t at, Place place) {
        in_.Seek(at);
        SkimRecord(place, 0);
        return in_.Offset();
    }

    // Where the record value at `at` starts, past the libraries that writers may put before it.
    std::size_t PastLibraries(std::size_t at) const {
        while (at < bytes_.size() &&
               bytes_[at] == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            at = StepString(at + 5);
        }
        return at;
    }

    // The record a record value stands for: itself, what its reference points at, or kNone
    // for a null.
    std::uint32_t Resolve(std::size_t at) const {
        switch (TypeAt(at)) {
            case RecordType::ObjectNull:
            case RecordType::ObjectNullMultiple:
            case RecordType::ObjectNullMultiple256:
                return kNone;
            case RecordType::MemberReference:
                return objects_.Find(Int32At(at + 1))->offset;
            default:
                return static_cast<std::uint32_t>(at);
        }
    }

    ClassView View(std::size_t at, std::string_view what, std::string_view member = {}) {
        const RecordType type = TypeAt(at);
        if (!IsClassRecord(type)) {
            ByteReader::Fail(at, std::string(what) + std::string(member));
        }
        ClassView view;
        view.offset = at;
        view.objectId = Int32At(at + 1);
        view.shape = objects_.Find(view.objectId)->shape;
        view.values = ValuesOf(at);
        return view;
    }

    // The member names of a shape, in order.
    template <class F>
    void ForEachName(const Shape& shape, F&& f) {
        in_.Seek(shape.names);
        for (std::uint32_t i = 0; i < shape.count; ++i) {
            f(i, in_.String("a member name"));
        }
    }

    // Where the value of the member named `name` starts, and its type; nothing when the record
    // has no such member.
    struct Found {
        std::size_t at = 0;
        MemberType type;
    };
    std::optional<Found> Member(const ClassView& view, std::string_view name) {
        const Shape& shape = shapes_[view.shape];
        std::uint32_t index = kNone;
        ForEachName(shape, [&](std::uint32_t i, std::string_view n) {
            if (index == kNone && n == name) {
                index = i;
            }
        });
        if (index == kNone) {
            return std::nullopt;
        }
        std::size_t at = view.values;
        for (std::uint32_t i = 0; i < index; ++i) {
            at = StepValue(at, TypeOf(shape, i));
        }
        const MemberType type = TypeOf(shape, index);
        return Found{type.binary == BinaryType::Primitive ? at : PastLibraries(at), type};
    }

    // The bits of a primitive of the wanted type, written raw or as MemberPrimitiveTyped.
    std::optional<std::uint32_t> PrimitiveOf(const Found& value, PrimitiveType wanted) const {
        std::size_t at = value.at;
        PrimitiveType type = value.type.primitive;
        if (value.type.binary != BinaryType::Primitive) {
            if (TypeAt(at) != RecordType::MemberPrimitiveTyped) {
                return std::nullopt;
            }
            type = static_cast<PrimitiveType>(bytes_[at + 1]);
            at += 2;
        }
        if (type != wanted) {
            return std::nullopt;
        }
        return wanted == PrimitiveType::Int32 ? static_cast<std::uint32_t>(Int32At(at))
                                              : std::uint32_t{bytes_[at]};
    }

    void Enter(std::int32_t objectId, std::size_t offset) {
        if (std::find(open_.begin(), open_.end(), objectId) != open_.end()) {
            ByteReader::Fail(offset, "a reference that does not lead back to object " +
                                         Number(objectId) + " (a reference cycle)");
        }
        open_.push_back(objectId);
    }
    void Leave() { open_.pop_back(); }

    Save Build() {
        const std::uint32_t root = objects_.Find(rootId_)->offset;
        const ClassView view = View(root, "the root record as a class record");
        Enter(view.objectId, view.offset);
        Save save;
        std::size_t known = 0;
        SaveSchema::VisitLists(save, [&](std::string_view member, auto& list) {
            using T = typename std::decay_t<decltype(list)>::value_type::value_type;
            const std::optional<Found> value = Member(view, member);
            if (!value) {
                // A list the file does not have reads as .NET's default for it, null: the game
                // then applies nothing of it.
                list = std::nullopt;
                return;
            }
            ++known;
            list = ReadList<T>(*value, member);
        });
        // A record with none of the lists is some other program's object, not a save.
        if (known == 0) {
            ByteReader::Fail(view.offset,
                             "a member ItemsCapData in the root record (a save has "
                             "its lists, this record none of them)");
        }
        ForEachName(shapes_[view.shape], [&](std::uint32_t, std::string_view name) {
            if (std::find(SaveSchema::Members.begin(), SaveSchema::Members.end(), name) ==
                SaveSchema::Members.end()) {
                NoteUnknown(std::string(name), view.offset);
            }
        });
        save.unknownMembers = std::move(unknown_);
        return save;
    }

    // Keeps the name of a member this build does not know, once, up to the Save's limit.
    void NoteUnknown(std::string name, std::size_t at) {
        if (unknown_.size() >= Save::kMostUnknownMembers ||
            std::find(unknown_.begin(), unknown_.end(), name) != unknown_.end()) {
            return;
        }
        budget_.Charge(sizeof(std::string) + name.size() + 1, at);
        unknown_.push_back(std::move(name));
    }

    template <class T>
    std::optional<std::vector<T>> ReadList(const Found& value, std::string_view member) {
        const auto what = [&] { return "a list record for " + std::string(member); };
        if (value.type.binary == BinaryType::Primitive) {
            ByteReader::Fail(value.at, what());
        }
        const std::uint32_t listRecord = Resolve(value.at);
        if (listRecord == kNone) {
            return std::nullopt;
        }
        if (!IsClassRecord(TypeAt(listRecord))) {
            ByteReader::Fail(listRecord, what());
        }
        Enter(Int32At(listRecord + 1), value.at);
        const ClassView list = View(listRecord, what());

        const std::optional<Found> items = Member(list, "_items");
        const std::optional<Found> size = Member(list, "_size");
        if (!items || !size) {
            ByteReader::Fail(list.offset, what() + " with members _items and _size");
        }
        const std::optional<std::uint32_t> count = PrimitiveOf(*size, PrimitiveType::Int32);
        if (!count) {
            ByteReader::Fail(size->at, "an Int32 _size in the list of " + std::string(member));
        }
        const std::uint32_t arrayRecord =
            items->type.binary == BinaryType::Primitive ? kNone : Resolve(items->at);
        if (arrayRecord == kNone) {
            ByteReader::Fail(items->at, "an element array for _items of " + std::string(member));
        }
        Enter(Int32At(arrayRecord + 1), items->at);
        std::int64_t slots = 0;
        std::size_t elements = 0;
        if (TypeAt(arrayRecord) == RecordType::BinaryArray) {
            in_.Seek(arrayRecord + 5);
            const auto kind = static_cast<BinaryArrayType>(in_.Byte("a BinaryArrayTypeEnum"));
            const std::int32_t rank = in_.Int32("an array rank");
            const std::int32_t length = in_.Int32("an array length");
            for (std::int32_t i = 1; i < rank; ++i) {
                in_.Int32("an array length");
            }
            const auto element = static_cast<BinaryType>(in_.Byte("the element's BinaryTypeEnum"));
            if (kind != BinaryArrayType::Single || rank != 1 || element == BinaryType::Primitive) {
                ByteReader::Fail(arrayRecord, "a one-dimensional array of records for _items of " +
                                                  std::string(member));
            }
            SkimAdditionalInfo(element);
            slots = length;
            elements = in_.Offset();
        } else if (TypeAt(arrayRecord) == RecordType::ArraySingleObject) {
            slots = Int32At(arrayRecord + 5);
            elements = arrayRecord + 9;
        } else {
            ByteReader::Fail(arrayRecord, "an element array for _items of " + std::string(member));
        }
        const auto wanted = static_cast<std::int32_t>(*count);
        if (wanted < 0 || wanted > slots) {
            ByteReader::Fail(size->at, "a _size from 0 to the array's length " + Number(slots) +
                                           " (it says " + Number(wanted) + ")");
        }

        // The elements within the count are there before room is made for them, so that the
        // list takes what it holds and no more.
        std::size_t at = elements;
        // The first pass counted the slots that hold class records of their own: those need
        // no second look.
        const std::int64_t known = LeadingClassRecords(arrayRecord);
        for (std::int32_t slot = 0; slot < wanted && known < wanted; ++slot) {
            at = PastLibraries(at);
            const std::uint32_t record = Resolve(at);
            if (record == kNone || !IsClassRecord(TypeAt(record))) {
                ByteReader::Fail(at, "an element record of " + std::string(member) + " at index " +
                                         Number(slot) + " (not null)");
            }
            at = record == at ? StepClassRecord(at) : at + 5;
        }
        std::vector<T> result;
        budget_.Charge(static_cast<std::size_t>(wanted) * sizeof(T), elements);
        result.reserve(static_cast<std::size_t>(wanted));
        FieldOrder<T> order;
        at = elements;
        for (std::int32_t slot = 0; slot < wanted; ++slot) {
            at = PastLibraries(at);
            const std::uint32_t record = Resolve(at);
            if (record == kNone || !IsClassRecord(TypeAt(record))) {
                ByteReader::Fail(at, "an element record of " + std::string(member) + " at index " +
                                         Number(slot) + " (not null)");
            }
            Enter(Int32At(record + 1), at);
            result.emplace_back();
            const std::size_t end = ReadElement(record, member, slot, order, result.back());
            Leave();
            at = record == at ? end : at + 5;
        }
        Leave();
        Leave();
        return result;
    }

    // Where each field of an element type sits among the members of one shape, so that a
    // thousand elements sharing it look their names up once; kNone for members not read.
    template <class T>
    struct FieldOrder {
        std::uint32_t shape = kNone;
        std::vector<std::uint32_t> fieldOf;
        // Whether every field has its member, declared with the field's own type (Int32,
        // Boolean, String), as in every save the game writes: such elements are read in one walk.
        bool direct = false;
        // One bit per field (in schema order) whose member the shape does not have.
        std::uint32_t missing = 0;
    };

    // What kind each field of an element type is: 0 a flag, 1 an Int32, 2 a text.
    template <class T>
    static const std::array<std::uint8_t, ElementSchema<T>::Fields.size()>& FieldKinds() {
        static const auto kinds = [] {
            std::array<std::uint8_t, ElementSchema<T>::Fields.size()> out{};
            T sample{};
            std::size_t f = 0;
            ElementSchema<T>::Visit(sample, [&](auto& target) {
                using F = std::decay_t<decltype(target)>;
                out[f++] = std::is_same_v<F, bool> ? 0 : std::is_same_v<F, std::int32_t> ? 1 : 2;
            });
            return out;
        }();
        return kinds;
    }

    // One field's value as the one walk finds it. Left uninitialised: every field has its
    // member, and clearing the array for each element cost more than reading it.
    struct Direct {
        std::size_t at;
        std::int32_t number;
        bool null;
        const char* text;
        std::size_t length;
    };

    // Reads the element in one walk when its shape is direct and every text is null, a string
    // or a reference to one; false, having changed nothing, for anything else, which the
    // general reading then judges.
    template <class T>
    bool ReadDirect(std::size_t values, const Shape& shape, const FieldOrder<T>& order, T& element,
                    std::size_t& end) {
        constexpr std::size_t kFields = ElementSchema<T>::Fields.size();
        std::array<Direct, kFields> got;
        std::size_t at = values;
        for (std::uint32_t i = 0; i < shape.count; ++i) {
            const MemberType type = TypeOf(shape, i);
            const std::uint32_t f = order.fieldOf[i];
            if (f == kNone) {
                at = StepValue(at, type);
                continue;
            }
            Direct& value = got[f];
            if (type.binary == BinaryType::Primitive) {
                value.at = at;
                if (type.primitive == PrimitiveType::Int32) {
                    value.number = Int32At(at);
                    at += 4;
                } else {
                    value.number = bytes_[at];
                    at += 1;
                }
                continue;
            }
            at = PastLibraries(at);
            value.at = at;
            switch (TypeAt(at)) {
                case RecordType::ObjectNull:
                    value.null = true;
                    at += 1;
                    break;
                case RecordType::BinaryObjectString: {
                    std::string_view text;
                    at = StepString(at + 5, &text);
                    value.null = false;
                    value.text = text.data();
                    value.length = text.size();
                    break;
                }
                case RecordType::MemberReference: {
                    const std::uint32_t record = objects_.Find(Int32At(at + 1))->offset;
                    if (TypeAt(record) != RecordType::BinaryObjectString) {
                        return false;
                    }
                    std::string_view text;
                    StepString(record + 5, &text);
                    value.null = false;
                    value.text = text.data();
                    value.length = text.size();
                    at += 5;
                    break;
                }
                default:
                    return false;
            }
        }
        end = at;
        std::size_t field = 0;
        ElementSchema<T>::Visit(element, [&](auto& target) {
            using F = std::decay_t<decltype(target)>;
            const Direct& value = got[field++];
            if constexpr (std::is_same_v<F, bool>) {
                target = value.number != 0;
            } else if constexpr (std::is_same_v<F, std::int32_t>) {
                target = value.number;
            } else if (value.null) {
                target = std::nullopt;
            } else {
                if (value.length > kInlineText) {
                    budget_.Charge(value.length + 1, value.at);
                }
                target.emplace(value.text, value.length);
            }
        });
        return true;
    }

    // Fills `element` from its record and returns where the record ends.
    template <class T>
    std::size_t ReadElement(std::uint32_t record, std::string_view member, std::int64_t index,
                            FieldOrder<T>& order, T& element) {
        const std::uint32_t shapeIndex = objects_.Find(Int32At(record + 1))->shape;
        const Shape shape = shapes_[shapeIndex];
        constexpr std::size_t kFields = ElementSchema<T>::Fields.size();
        const auto& fields = ElementSchema<T>::Fields;
        if (order.shape != shapeIndex) {
            Reserve(order.fieldOf, shape.count, budget_, record);
            order.fieldOf.assign(shape.count, kNone);
            std::array<bool, kFields> seen{};
            ForEachName(shape, [&](std::uint32_t i, std::string_view name) {
                bool matched = false;
                for (std::size_t f = 0; f < kFields; ++f) {
                    if (!seen[f] && name == fields[f]) {
                        seen[f] = true;
                        matched = true;
                        order.fieldOf[i] = static_cast<std::uint32_t>(f);
                    }
                }
                if (!matched) {
                    NoteUnknown(std::string(member) + "[]." + std::string(name), shape.record);
                }
            });
            // A field the record lacks keeps its default: the file is from before the field.
            order.missing = 0;
            for (std::size_t f = 0; f < kFields; ++f) {
                if (!seen[f]) {
                    order.missing |= 1u << f;
                }
            }
            order.shape = shapeIndex;
            order.direct = order.missing == 0;
            for (std::uint32_t i = 0; i < shape.count; ++i) {
                if (order.fieldOf[i] == kNone) {
                    continue;
                }
                const MemberType type = TypeOf(shape, i);
                const std::uint8_t kind = FieldKinds<T>()[order.fieldOf[i]];
                const bool matches =
                    kind == 2 ? type.binary == BinaryType::String
                              : type.binary == BinaryType::Primitive &&
                                    type.primitive ==
                                        (kind == 1 ? PrimitiveType::Int32 : PrimitiveType::Boolean);
                order.direct = order.direct && matches;
            }
        }
        const std::size_t valuesAt = ValuesOf(record);
        if (order.direct) {
            std::size_t end = 0;
            if (ReadDirect(valuesAt, shape, order, element, end)) {
                return end;
            }
        }
        std::array<Found, kFields> values{};
        std::size_t at = valuesAt;
        for (std::uint32_t i = 0; i < shape.count; ++i) {
            const MemberType type = TypeOf(shape, i);
            if (order.fieldOf[i] != kNone) {
                values[order.fieldOf[i]] =
                    Found{type.binary == BinaryType::Primitive ? at : PastLibraries(at), type};
            }
            at = StepValue(at, type);
        }
        const std::size_t end = at;
        std::size_t field = 0;
        ElementSchema<T>::Visit(element, [&](auto& target) {
            using F = std::decay_t<decltype(target)>;
            if ((order.missing >> field) & 1u) {
                ++field;
                return;
            }
            const Found& value = values[field];
            const auto fail = [&](std::string_view kind) {
                ByteReader::Fail(value.at, std::string(kind) + " for " + std::string(member) + "[" +
                                               Number(index) + "]." + std::string(fields[field]));
            };
            if constexpr (std::is_same_v<F, bool>) {
                const auto bits = PrimitiveOf(value, PrimitiveType::Boolean);
                if (!bits) {
                    fail("a Boolean");
                }
                // Writers other than .NET's put other non-zero bytes for true; still true.
                target = *bits != 0;
            } else if constexpr (std::is_same_v<F, std::int32_t>) {
                const auto bits = PrimitiveOf(value, PrimitiveType::Int32);
                if (!bits) {
                    fail("an Int32");
                }
                target = static_cast<std::int32_t>(*bits);
            } else {
                if (value.type.binary == BinaryType::Primitive) {
                    fail("a string or null");
                }
                const std::uint32_t text = Resolve(value.at);
                if (text == kNone) {
                    target = std::nullopt;
                } else if (TypeAt(text) == RecordType::BinaryObjectString) {
                    std::string_view chars;
                    StepString(text + 5, &chars);
                    // A text too long to sit inside the string takes a block of its own.
                    if (chars.size() > kInlineText) {
                        budget_.Charge(chars.size() + 1, value.at);
                    }
                    target.emplace(chars);
                } else {
                    fail("a string or null");
                }
            }
            ++field;
        });
        return end;
    }

    std::span<const std::uint8_t> bytes_;
    ByteReader in_;
    Budget budget_;
    // Whether the first pass is over: from then on, reading a record only steps over it.
    bool checked_ = false;
    // The members met that this build does not know, for the Save.
    std::vector<std::string> unknown_;
    std::int32_t rootId_ = 0;
    // The null count of the last null run read.
    std::int64_t nullRun_ = 1;
    IdIndex objects_;
    IdIndex libraries_;
    std::vector<Shape> shapes_;
    std::vector<std::uint8_t> types_;
    // The MemberReference records, in file order, to check once every id is known.
    std::vector<std::uint32_t> references_;
    // The objects being read, innermost last, to refuse a reference cycle.
    std::vector<std::int32_t> open_;
    // The first array records of the file and how many of their first slots hold class
    // records of their own (a save has six arrays; a file with more reads the rest slot by slot).
    struct ArrayNote {
        std::uint32_t offset = 0;
        std::uint32_t classes = 0;
    };
    std::array<ArrayNote, 16> arrays_{};
    std::size_t arrayCount_ = 0;
    // The runs of the shape whose values were last stepped over (shapes of at most
    // kRunMembers typed members).
    static constexpr std::uint32_t kRunMembers = 32;
    struct Run {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint32_t width = 0;
    };
    std::array<Run, kRunMembers> runs_{};
    std::uint32_t runCount_ = 0;
    std::uint32_t runShape_ = kNone;
};

}  // namespace

std::variant<Save, DecodeError> SaveReader::Read(std::span<const std::uint8_t> bytes) {
    if (std::optional<Save> save = SaveLayoutReader::Read(bytes)) {
        return std::move(*save);
    }
    return ReadGeneral(bytes);
}

std::variant<Save, DecodeError> SaveReader::ReadGeneral(std::span<const std::uint8_t> bytes) {
    try {
        Decoder decoder(bytes);
        return decoder.Decode();
    } catch (const DecodeFailure& failure) {
        return failure.Error();
    }
}

}  // namespace cauldron::nrbf
