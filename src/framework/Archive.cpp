/*
 * Stores and loads values and object graphs as a stream of bytes with the low byte first. Writers
 * append to a buffer that goes to the sink in blocks; readers take from a window that Require
 * refills from the source, and both go through the same small integer routines. Classes and
 * objects share one running index, which the reader must count exactly as the writer did, since
 * later tags refer to it. An archive works in one direction only, and failures end in Fail, which
 * throws.
 */
#include "framework/Archive.h"

#include "framework/Exceptions.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
// Indices below this value fit into the 16-bit tag itself; this value announces a 32-bit index.
// The largest short class tag is therefore 0xFFFE, which cannot be confused with kNewClassTag.
constexpr uint16_t kBigIndexTag = 0x7FFF;
constexpr uint16_t kClassTagBit = 0x8000;
constexpr uint32_t kBigClassBit = 0x80000000u;
// Keeps the top bit of a 32-bit index free for kBigClassBit.
constexpr uint32_t kMaxIndex = 0x7FFFFFFEu;
constexpr size_t kSinkBlockSize = 1 << 20;
} // namespace

// The default for classes that do not override it: both storing and loading end with an exception.
void CObject::Serialize(CArchive& archive) {
    archive.Fail(std::string("objects of class ") + GetRuntimeClassName() + " cannot be archived");
}

CArchive::CArchive(std::string fileName, Sink sink)
    : fileName(std::move(fileName)), storing(true), sink(std::move(sink)) {}

void CArchive::Flush() {
    RequireStoring();
    // Without a sink the bytes simply stay in the buffer. Clearing after the call keeps them from
    // being sent twice.
    if (sink && !bytes.empty()) {
        sink(bytes.data(), bytes.size());
        bytes.clear();
    }
}

void CArchive::FlushWhenFull() {
    // A rest smaller than a block stays in the buffer and leaves it only through Flush.
    if (sink && bytes.size() >= kSinkBlockSize)
        Flush();
}

void CArchive::WriteDoubles(const double* values, size_t count) {
    RequireStoring();
    if (count == 0)
        return;
    // On a little-endian machine the doubles in memory already have the byte order WriteDouble
    // produces, so both branches give the same file.
    if constexpr (std::endian::native == std::endian::little) {
        // Whole blocks at once: a distance matrix holds millions of entries.
        const char* data = reinterpret_cast<const char*>(values);
        size_t left = count * sizeof(double);
        while (left > 0) {
            // Parts of at most one block keep the buffer below two blocks when there is a sink.
            // 300,000 doubles are 2,400,000 bytes: two parts of 1,048,576 and one of 302,848.
            const size_t part = std::min(left, kSinkBlockSize);
            bytes.append(data, part);
            data += part;
            left -= part;
            FlushWhenFull();
        }
    } else {
        for (size_t i = 0; i < count; ++i)
            WriteDouble(values[i]);
    }
}

void CArchive::ReadDoubles(double* values, size_t count) {
    RequireLoading();
    // Dividing the rest instead of multiplying count avoids an overflow for a huge count.
    if (count > GetRemaining() / sizeof(double))
        Fail(kEndOfFile);
    if (count == 0)
        return;
    if constexpr (std::endian::native == std::endian::little) {
        // What the window holds, then the rest straight from the source.
        char* out = reinterpret_cast<char*>(values);
        size_t left = count * sizeof(double);
        const size_t buffered = std::min(left, bytes.size() - readPosition);
        std::memcpy(out, bytes.data() + readPosition, buffered);
        readPosition += buffered;
        out += buffered;
        left -= buffered;
        while (left > 0) {
            // The window is used up at this point, so the source writes directly into the caller's
            // array. It may deliver less than asked for; 0 means it has no more.
            const size_t got = source ? source(out, left) : 0;
            if (got == 0)
                Fail(kEndOfFile);
            // These bytes bypass the window, so they are counted here; consumed plus readPosition
            // stays the position in the file.
            consumed += got;
            out += got;
            left -= got;
        }
    } else {
        for (size_t i = 0; i < count; ++i)
            values[i] = ReadDouble();
    }
}

CArchive::CArchive(std::string fileName, std::string bytes)
    : fileName(std::move(fileName)), storing(false), bytes(std::move(bytes)) {
    // Needs this->, because the parameter of the same name has already been moved from.
    totalSize = this->bytes.size();
}

CArchive::CArchive(std::string fileName, Source source, uint64_t totalSize)
    : fileName(std::move(fileName)), storing(false), source(std::move(source)),
      totalSize(totalSize) {}

void CArchive::Fail(const std::string& cause) const {
    throw CArchiveException(fileName, cause);
}

void CArchive::RequireStoring() const {
    if (!storing)
        Fail("the archive is open for reading, not for writing");
}

void CArchive::RequireLoading() const {
    if (storing)
        Fail("the archive is open for writing, not for reading");
}

// Makes the next size bytes lie in one piece at readPosition, or fails. Call it before taking a
// pointer into bytes, as a refill moves the contents.
void CArchive::Require(size_t size) {
    RequireLoading();
    // Comes before any buffer is enlarged, so a damaged length fails without a huge allocation.
    if (size > GetRemaining())
        Fail(kEndOfFile);
    if (size <= bytes.size() - readPosition)
        return;
    // Drop what was read, then read at least what is missing.
    consumed += readPosition;
    // Unread bytes move to the front: with 3 left and 8 required, the 3 stay and the source fills
    // in behind them.
    bytes.erase(0, readPosition);
    readPosition = 0;
    // Reads ahead up to a block to spare calls of the source, but never asks for less than size.
    const size_t wanted = std::max(size, std::min<size_t>(kSinkBlockSize, GetRemaining()));
    while (bytes.size() < wanted) {
        const size_t old = bytes.size();
        bytes.resize(wanted);
        const size_t got = source ? source(bytes.data() + old, wanted - old) : 0;
        // Cuts off the room the source did not fill; otherwise the zero bytes from resize would
        // pass as data.
        bytes.resize(old + got);
        if (got == 0)
            break;
    }
    if (size > bytes.size())
        Fail(kEndOfFile);
}

void CArchive::WriteByte(uint8_t value) {
    RequireStoring();
    bytes.push_back(static_cast<char>(value));
    FlushWhenFull();
}

void CArchive::WriteUInt16(uint16_t value) {
    // Low byte first: 0x1234 is written as 34 12.
    WriteByte(static_cast<uint8_t>(value & 0xFF));
    WriteByte(static_cast<uint8_t>(value >> 8));
}

void CArchive::WriteUInt32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<uint8_t>((value >> shift) & 0xFF));
}

void CArchive::WriteDouble(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteUInt32(static_cast<uint32_t>(bits & 0xFFFFFFFFu));
    WriteUInt32(static_cast<uint32_t>(bits >> 32));
}

uint8_t CArchive::ReadByte() {
    Require(1);
    return static_cast<uint8_t>(bytes[readPosition++]);
}

uint16_t CArchive::ReadUInt16() {
    Require(2);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + readPosition);
    readPosition += 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t CArchive::ReadUInt32() {
    Require(4);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + readPosition);
    readPosition += 4;
    // Each byte is widened before its shift; as an int, a top byte of 0x80 or more would not fit
    // after a shift by 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

double CArchive::ReadDouble() {
    // Two statements fix the order of the reads; within one expression the high half might be read
    // first.
    const uint64_t low = ReadUInt32();
    const uint64_t high = ReadUInt32();
    const uint64_t bits = low | (high << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 0xFFFF is the mark for a 32-bit count, so 65,534 takes 2 bytes and 65,535 takes 6.
void CArchive::WriteCount(size_t count) {
    if (count < 0xFFFF) {
        WriteUInt16(static_cast<uint16_t>(count));
        return;
    }
    if (count > 0xFFFFFFFFu)
        Fail("count too large for the archive");
    WriteUInt16(0xFFFF);
    WriteUInt32(static_cast<uint32_t>(count));
}

size_t CArchive::ReadCount(size_t minimumBytesPerElement) {
    size_t count = ReadUInt16();
    if (count == 0xFFFF)
        count = ReadUInt32();
    // Lets a caller reserve space by the count: elements that could not fit into the rest of the
    // file are refused. A minimum of 0 turns the check off.
    if (minimumBytesPerElement > 0 && count > GetRemaining() / minimumBytesPerElement)
        Fail(std::string(kEndOfFile) + ": count " + std::to_string(count) +
             " exceeds the rest of the file");
    return count;
}

void CArchive::WriteString(const std::string& text) {
    const size_t length = text.size();
    if (length < 0xFF) {
        WriteByte(static_cast<uint8_t>(length));
    } else {
        WriteByte(0xFF);
        // 0xFFFE is kept out of the 16-bit form because ReadString takes it for another encoding.
        // Length 254 takes 1 byte, 255 takes 3, and 65,534 takes 7.
        if (length < 0xFFFE) {
            WriteUInt16(static_cast<uint16_t>(length));
        } else {
            if (length > 0xFFFFFFFFu)
                Fail("string too long for the archive");
            WriteUInt16(0xFFFF);
            WriteUInt32(static_cast<uint32_t>(length));
        }
    }
    RequireStoring();
    bytes.append(text);
    FlushWhenFull();
}

std::string CArchive::ReadString() {
    size_t length = ReadByte();
    if (length == 0xFF) {
        length = ReadUInt16();
        if (length == 0xFFFE)
            Fail("unsupported string encoding");
        if (length == 0xFFFF)
            length = ReadUInt32();
    }
    Require(length);
    std::string text = bytes.substr(readPosition, length);
    readPosition += length;
    return text;
}

void CArchive::RegisterClass(const std::string& className, Factory factory) {
    // Must be called before an object of the class is read. A second call for the same name
    // replaces the factory.
    factories[className] = std::move(factory);
}

void CArchive::SetClassSchema(const std::string& className, uint16_t schema) {
    // Sets the number written with a new class, which is 1 if none is set. On loading,
    // ReadReference enters the file's numbers into the same map.
    schemas[className] = schema;
}

// Index 5 becomes 0x0005 for an object and 0x8005 for a class. Index 40,000 becomes 0x7FFF
// followed by 0x00009C40, or 0x80009C40 for a class.
void CArchive::WriteIndexTag(uint32_t index, bool isClass) {
    if (index < kBigIndexTag) {
        WriteUInt16(static_cast<uint16_t>(isClass ? (kClassTagBit | index) : index));
        return;
    }
    WriteUInt16(kBigIndexTag);
    WriteUInt32(isClass ? (kBigClassBit | index) : index);
}

void CArchive::WriteObject(const CObject* object) {
    RequireStoring();
    if (object == nullptr) {
        WriteUInt16(kNullTag);
        return;
    }
    // Objects are recognised by address, so a stored object must stay alive while the archive is
    // written; another one at the same address would be taken for it.
    if (const auto stored = storedObjects.find(object); stored != storedObjects.end()) {
        WriteIndexTag(stored->second, false);
        return;
    }
    if (nextIndex >= kMaxIndex)
        Fail("too many objects for the archive");
    const std::string className = object->GetRuntimeClassName();
    if (const auto known = storedClasses.find(className); known != storedClasses.end()) {
        WriteIndexTag(known->second, true);
    } else {
        if (className.size() > 0xFFFF)
            Fail("class name too long");
        const auto schema = schemas.find(className);
        WriteUInt16(kNewClassTag);
        WriteUInt16(schema != schemas.end() ? schema->second : 1);
        WriteUInt16(static_cast<uint16_t>(className.size()));
        bytes.append(className);
        storedClasses[className] = nextIndex++;
    }
    // Entered before Serialize, so that an object reached again from its own contents becomes a
    // reference instead of an endless recursion. The order class, object, contents is also the one
    // in which the reader counts.
    storedObjects[object] = nextIndex++;
    // The archive never changes the object; Serialize is one member for both directions.
    const_cast<CObject*>(object)->Serialize(*this);
}

// Reads one tag and says what follows, without creating an object. Only a new class takes an index
// here; ReadNewObject takes the one for the object.
CArchive::SReference CArchive::ReadReference() {
    SReference reference;
    const uint16_t tag = ReadUInt16();
    uint32_t classIndex = 0;
    if (tag == kNullTag)
        return reference;
    if (tag == kNewClassTag) {
        const uint16_t schema = ReadUInt16();
        const uint16_t length = ReadUInt16();
        Require(length);
        const std::string className = bytes.substr(readPosition, length);
        readPosition += length;
        // Only names with a factory get into loadedClasses, so ReadNewObject can use its lookup
        // unchecked.
        if (factories.find(className) == factories.end())
            Fail("unknown class \"" + className + "\"");
        if (nextIndex >= kMaxIndex)
            Fail("too many objects in the file");
        classIndex = nextIndex++;
        loadedClasses[classIndex] = className;
        reference.kind = SReference::kNewObject;
        reference.className = className;
        reference.schema = schema;
        // Kept for later objects of the class, whose short tag carries no schema.
        schemas[className] = schema;
        return reference;
    }
    uint32_t index = tag;
    bool isClass = false;
    if (tag == kBigIndexTag) {
        const uint32_t big = ReadUInt32();
        isClass = (big & kBigClassBit) != 0;
        index = big & ~kBigClassBit;
    } else if ((tag & kClassTagBit) != 0) {
        isClass = true;
        index = tag & ~kClassTagBit;
    }
    if (isClass) {
        const auto known = loadedClasses.find(index);
        if (known == loadedClasses.end())
            Fail("unknown class tag " + std::to_string(index));
        reference.kind = SReference::kNewObject;
        reference.className = known->second;
        reference.schema = schemas[known->second];
        return reference;
    }
    if (loadedObjects.find(index) == loadedObjects.end())
        Fail("reference to object " + std::to_string(index) + " that was not read before");
    reference.kind = SReference::kBackReference;
    reference.index = index;
    return reference;
}

// The caller owns the result, while loadedObjects keeps a bare pointer. The object must therefore
// outlive any later reference to it in the file.
std::unique_ptr<CObject> CArchive::ReadNewObject(const char* className) {
    const SReference reference = ReadReference();
    if (reference.kind != SReference::kNewObject || reference.className != className)
        Fail(std::string("expected a new object of class ") + className);
    const auto factory = factories.find(reference.className);
    std::unique_ptr<CObject> object = factory->second();
    if (nextIndex >= kMaxIndex)
        Fail("too many objects in the file");
    // As in WriteObject, entered before the contents are read, so they can refer back to the
    // object.
    loadedObjects[nextIndex++] = object.get();
    // Objects nested in this one set their own schema; restoring it lets the outer object go on
    // reading under its own.
    const uint16_t outerSchema = currentSchema;
    currentSchema = reference.schema;
    object->Serialize(*this);
    currentSchema = outerSchema;
    return object;
}

CObject* CArchive::ReadExistingObject(const char* className) {
    const SReference reference = ReadReference();
    if (reference.kind != SReference::kBackReference)
        Fail(std::string("expected a reference to an object of class ") + className +
             " read before");
    CObject* object = loadedObjects.at(reference.index);
    // Compares the class names as text and wants an exact match, so an object of a derived class
    // with its own name is refused.
    if (std::strcmp(object->GetRuntimeClassName(), className) != 0)
        Fail(std::string("object ") + std::to_string(reference.index) + " is not of class " +
             className);
    return object;
}
