// CArchive: the persistent-object archive of project files.
//
// Layout conventions (all integers little-endian):
// - count: 16 bits; 0xFFFF or more is written as 0xFFFF and a 32-bit count;
// - string: length as one byte below 255, else 0xFF and a 16-bit length below 0xFFFE, else
//   0xFF, 0xFFFF and a 32-bit length; then the bytes, no terminator;
// - object reference: 16-bit tag. 0 is null; 0xFFFF starts a class not seen before (16-bit
//   schema, 16-bit name length, name) followed by the object body; 0x8000 | class index
//   names a class seen before, followed by the body; any other value refers back to an
//   object already in the archive by its index; 0x7FFF announces a 32-bit index (bit 31
//   set for a class index). Classes and objects share one index counter starting at 1.
//
// A storing archive collects the bytes in memory; a loading archive reads from a byte
// block and checks every length and index against what is there, so a truncated or
// corrupt file raises CArchiveException instead of crashing or allocating without bound.
#pragma once

#include "framework/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CArchive {
public:
    // A class the loading archive may create: its name and a factory.
    using Factory = std::function<std::unique_ptr<CObject>()>;

    // Where a storing archive hands its bytes on; it is called whenever a block is full
    // and by Flush.
    using Sink = std::function<void(const char* data, size_t size)>;

    // A storing archive for the file name (used in messages). Without a sink the bytes
    // stay in memory (GetBytes).
    explicit CArchive(std::string fileName, Sink sink = nullptr);
    // Where a loading archive reads from: fills up to size bytes, returns how many it
    // filled (0 at the end of the file).
    using Source = std::function<size_t(char* data, size_t size)>;

    // A loading archive over the bytes of the file.
    CArchive(std::string fileName, std::string bytes);
    // A loading archive that reads the file's totalSize bytes from source as it goes, so
    // that large blocks go straight to their destination.
    CArchive(std::string fileName, Source source, uint64_t totalSize);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return storing; }
    bool IsLoading() const { return !storing; }
    const std::string& GetFileName() const { return fileName; }
    // The bytes written so far and not handed to the sink (storing).
    const std::string& GetBytes() const { return bytes; }
    // Hands the bytes collected so far to the sink.
    void Flush();
    // Bytes not yet read (loading).
    size_t GetRemaining() const { return static_cast<size_t>(totalSize - consumed - readPosition); }

    // --- fixed-size values
    void WriteInt32(int32_t value) { WriteUInt32(static_cast<uint32_t>(value)); }
    void WriteUInt32(uint32_t value);
    void WriteUInt16(uint16_t value);
    void WriteByte(uint8_t value);
    void WriteDouble(double value);
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    uint32_t ReadUInt32();
    uint16_t ReadUInt16();
    uint8_t ReadByte();
    double ReadDouble();
    // Blocks of doubles, as many single values would be written.
    void WriteDoubles(const double* values, size_t count);
    void ReadDoubles(double* values, size_t count);

    // --- counts and strings
    void WriteCount(size_t count);
    // A count that cannot exceed what the rest of the archive could hold, given the
    // fewest bytes each counted element takes.
    size_t ReadCount(size_t minimumBytesPerElement);
    void WriteString(const std::string& text);
    std::string ReadString();

    // --- object references
    // Classes the archive may create when loading, by class name.
    void RegisterClass(const std::string& className, Factory factory);
    // The schema number to write for a class (storing); 1 when not set.
    void SetClassSchema(const std::string& className, uint16_t schema);
    // The schema read for the class of the object being loaded.
    uint16_t GetObjectSchema() const { return currentSchema; }
    // Writes a reference: the object itself the first time, a back-reference later.
    void WriteObject(const CObject* object);
    // Reads a reference to a new object of the class; the caller owns it.
    std::unique_ptr<CObject> ReadNewObject(const char* className);
    // Reads a back-reference to an object of the class read earlier in this archive.
    CObject* ReadExistingObject(const char* className);

    // Raises CArchiveException for this archive's file.
    [[noreturn]] void Fail(const std::string& cause) const;

    // Causes the archive reports.
    static constexpr const char* kEndOfFile = "unexpected end of file";
    static constexpr const char* kBadSchema = "unsupported data version";

private:
    struct SReference {
        enum Kind { kNull, kNewObject, kBackReference } kind = kNull;
        uint32_t index = 0;    // back-reference: the object's index
        std::string className; // new object: its class
        uint16_t schema = 0;   // new object: its class's schema
    };
    SReference ReadReference();
    // Makes size more bytes available at readPosition, or raises the end-of-file error.
    void Require(size_t size);
    void RequireStoring() const;
    void RequireLoading() const;
    void WriteIndexTag(uint32_t index, bool isClass);

    void FlushWhenFull();

    std::string fileName;
    bool storing;
    Sink sink;
    std::string bytes;       // storing: not yet handed on; loading: the window read
    size_t readPosition = 0; // loading: position in the window
    Source source;
    uint64_t totalSize = 0; // loading: the file's size
    uint64_t consumed = 0;  // loading: bytes dropped before the window
    uint32_t nextIndex = 1;
    uint16_t currentSchema = 0;

    // storing
    std::unordered_map<const CObject*, uint32_t> storedObjects;
    std::map<std::string, uint32_t> storedClasses;
    std::map<std::string, uint16_t> schemas;
    // loading: index -> class name (classes) or object
    std::unordered_map<uint32_t, std::string> loadedClasses;
    std::unordered_map<uint32_t, CObject*> loadedObjects;
    std::map<std::string, Factory> factories;
};
