// Stand-ins for the windowing framework's exception classes.
//
// CUserException ends a command quietly: whoever raised it has already told the user why.
// CInvalidArgException marks a programming error (a bad list position, an index out of range).
// CFileException and CArchiveException carry the file concerned and the cause, so that the
// front end can build one clear message from them.
#pragma once

#include <stdexcept>
#include <string>

class CException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CUserException : public CException {
public:
    CUserException() : CException("command ended by the user or after its message") {}
};

class CInvalidArgException : public CException {
public:
    explicit CInvalidArgException(const std::string& what) : CException(what) {}
};

class CMemoryException : public CException {
public:
    CMemoryException() : CException("out of memory") {}
};

class CFileException : public CException {
public:
    CFileException(std::string fileName, std::string cause)
        : CException(fileName + ": " + cause), fileName(std::move(fileName)),
          cause(std::move(cause)) {}

    std::string fileName;
    std::string cause;
};

// A project file that cannot be read: truncated, corrupt or of an unknown version.
class CArchiveException : public CException {
public:
    CArchiveException(std::string fileName, std::string cause)
        : CException(fileName + ": " + cause), fileName(std::move(fileName)),
          cause(std::move(cause)) {}

    std::string fileName;
    std::string cause;
};
