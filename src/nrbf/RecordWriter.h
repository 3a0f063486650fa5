#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "nrbf/ByteWriter.h"
#include "nrbf/Record.h"

namespace cauldron::nrbf {

// Turns records back into bytes, exactly as given: it adds nothing and checks nothing, so tests
// can also build streams that a reader must reject. RecordReader is the judge of what is valid.
class RecordWriter {
  public:
    static std::vector<std::uint8_t> Write(std::span<const Record> records);

  private:
    void WriteRecord(const Record& record);
    void WriteBody(const RecordBody& body);
    void WriteClassInfo(const ClassInfo& info);
    void WriteMemberTypes(const std::vector<MemberType>& types);
    void WriteAdditionalInfo(const MemberType& type);
    void WritePrimitive(const PrimitiveValue& value);
    void WriteValues(const std::vector<Value>& values);

    ByteWriter out_;
};

}  // namespace cauldron::nrbf
