// A dense matrix of doubles stored row after row in one block.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class CArchive;

class CDoubleMatrix {
public:
    CDoubleMatrix() = default;

    // Keeps the entries that remain inside the new size; new entries are 0. growBy is a
    // hint kept for compatibility; storage grows geometrically anyway.
    void SetSize(int rows, int columns, int growBy = 0);
    int GetRows() const { return rows; }
    int GetColumns() const { return columns; }

    double* operator[](int row) { return values.data() + static_cast<size_t>(row) * columns; }
    const double* operator[](int row) const {
        return values.data() + static_cast<size_t>(row) * columns;
    }
    double& At(int row, int column) { return (*this)[row][column]; }
    double At(int row, int column) const { return (*this)[row][column]; }

    // Removes row k and column k in one pass over the storage (square matrices).
    void DeleteRowAndColumn(int k);
    // Inserts a row and a column of zeros before row and column k (square matrices; k may
    // be the size), in place.
    void InsertRowAndColumn(int k);
    void Copy(const CDoubleMatrix& other) { *this = other; }
    void RemoveAll() { SetSize(0, 0); }
    bool IsSymmetric() const;

    // Writes the matrix (or the given block; a last index of -1 means "to the end") as
    // text. Each entry is printed with numberFormat, right-aligned in fieldWidth
    // characters; a row wraps before lineWidth characters. With indices, a header line
    // of column numbers and the row number before each row are written (0-based).
    std::string Write(const char* numberFormat, int fieldWidth, int lineWidth, bool withIndices,
                      int firstRow, int lastRow, int firstColumn, int lastColumn) const;

    bool operator==(const CDoubleMatrix&) const = default;
    // The archive form: rows and columns as 32 bits, then the entries row after row as
    // 64-bit doubles.
    void Serialize(CArchive& archive);

private:
    int rows = 0;
    int columns = 0;
    std::vector<double> values;
};
