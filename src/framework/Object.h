// Stand-in for the framework's root object class: objects that can be named by their
// class in a project file and passed as the optional object of a view notification.
#pragma once

class CArchive;

class CObject {
public:
    virtual ~CObject() = default;
    // No state of its own, so derived classes may default their comparisons.
    bool operator==(const CObject&) const = default;
    virtual const char* GetRuntimeClassName() const { return "CObject"; }
    // Writes or reads the object's body (framework/Archive.cpp); classes kept in project
    // files override it.
    virtual void Serialize(CArchive& archive);
};
