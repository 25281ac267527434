/*
 * Stores entry (i, j) at offset i * columns + j of one vector, so changing the column count means
 * moving entries, while changing the row count only lengthens or shortens the vector. The methods
 * that resize keep rows, columns and the vector's length in step, which the unchecked element
 * access relies on. Resizing can move the storage, so row pointers taken earlier must not be used
 * afterwards.
 */
#include "model/baselib/DoubleMatrix.h"

#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"

#include <algorithm>

void CDoubleMatrix::SetSize(int newRows, int newColumns, int /*growBy*/) {
    if (newRows < 0 || newColumns < 0)
        throw CInvalidArgException("negative matrix size");
    // With the same column count each row keeps its offset, so the vector is resized in place.
    // Otherwise the rows must be copied: going from 3 to 2 columns moves entry (1, 0) from offset
    // 3 to offset 2.
    if (newColumns == columns) {
        values.resize(static_cast<size_t>(newRows) * newColumns, 0.0);
        rows = newRows;
        return;
    }
    std::vector<double> resized(static_cast<size_t>(newRows) * newColumns, 0.0);
    const int keepRows = std::min(rows, newRows);
    const int keepColumns = std::min(columns, newColumns);
    for (int i = 0; i < keepRows; ++i)
        std::copy_n(values.begin() + static_cast<ptrdiff_t>(i) * columns, keepColumns,
                    resized.begin() + static_cast<ptrdiff_t>(i) * newColumns);
    values.swap(resized);
    rows = newRows;
    columns = newColumns;
}

void CDoubleMatrix::DeleteRowAndColumn(int k) {
    if (k < 0 || k >= rows || k >= columns)
        throw CInvalidArgException(Format("row and column %d outside the matrix", k));
    // The write offset never passes the read offset, so compacting in place overwrites no entry
    // still to be read. In a 3 x 3 matrix with k = 1, offsets 0, 2, 6 and 8 move to 0 to 3.
    size_t out = 0;
    for (int i = 0; i < rows; ++i) {
        if (i == k)
            continue;
        const size_t rowStart = static_cast<size_t>(i) * columns;
        for (int j = 0; j < columns; ++j)
            if (j != k)
                values[out++] = values[rowStart + j];
    }
    --rows;
    --columns;
    values.resize(out);
}

void CDoubleMatrix::InsertRowAndColumn(int k) {
    if (rows != columns || k < 0 || k > rows)
        throw CInvalidArgException(Format("row and column %d outside the matrix", k));
    const int n = rows;
    const int m = n + 1;
    // Resized before any row pointer is taken, since this may reallocate. For n = 2 and k = 1, old
    // row 1 at offsets 2 and 3 then moves to offsets 6 and 8.
    values.resize(static_cast<size_t>(m) * m, 0.0);
    // From the last row back, so that no entry is overwritten before it moved.
    for (int i = m - 1; i >= 0; --i) {
        double* target = values.data() + static_cast<size_t>(i) * m;
        if (i == k) {
            std::fill_n(target, m, 0.0);
            continue;
        }
        const int from = i < k ? i : i - 1;
        const double* source = values.data() + static_cast<size_t>(from) * n;
        // Within a row the entries move right (or stay): copy from the end.
        for (int j = m - 1; j >= 0; --j) {
            if (j == k)
                target[j] = 0.0;
            else
                target[j] = source[j < k ? j : j - 1];
        }
    }
    rows = columns = m;
}

bool CDoubleMatrix::IsSymmetric() const {
    if (rows != columns)
        return false;
    // Compares each pair above the diagonal once and exactly, without a tolerance; an empty matrix
    // counts as symmetric.
    for (int i = 0; i < rows; ++i)
        for (int j = i + 1; j < columns; ++j)
            if (At(i, j) != At(j, i))
                return false;
    return true;
}

std::string CDoubleMatrix::Write(const char* numberFormat, int fieldWidth, int lineWidth,
                                 bool withIndices, int firstRow, int lastRow, int firstColumn,
                                 int lastColumn) const {
    if (lastRow < 0 || lastRow >= rows)
        lastRow = rows - 1;
    if (lastColumn < 0 || lastColumn >= columns)
        lastColumn = columns - 1;
    firstRow = std::max(firstRow, 0);
    firstColumn = std::max(firstColumn, 0);
    const int rowLabelWidth = withIndices ? 6 : 0;
    // With lineWidth 80, fieldWidth 10 and indices, (80 - 6) / 10 gives 7 columns per block. At
    // least one is used, so that the block loop advances even when a field is wider than the line.
    const int perLine = std::max(1, (lineWidth - rowLabelWidth) / std::max(1, fieldWidth));
    std::string text;
    auto writeCell = [&](const std::string& cell) {
        if (static_cast<int>(cell.size()) < fieldWidth)
            text.append(static_cast<size_t>(fieldWidth) - cell.size(), ' ');
        text += cell;
    };
    for (int blockStart = firstColumn; blockStart <= lastColumn; blockStart += perLine) {
        const int blockEnd = std::min(lastColumn, blockStart + perLine - 1);
        if (withIndices) {
            text.append(static_cast<size_t>(rowLabelWidth), ' ');
            for (int j = blockStart; j <= blockEnd; ++j)
                writeCell(Format("%d", j));
            text += '\n';
        }
        for (int i = firstRow; i <= lastRow; ++i) {
            if (withIndices)
                text += Format("%5d ", i);
            for (int j = blockStart; j <= blockEnd; ++j)
                writeCell(Format(numberFormat, At(i, j)));
            text += '\n';
        }
        if (blockEnd < lastColumn)
            text += '\n';
    }
    return text;
}

void CDoubleMatrix::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive.WriteInt32(rows);
        archive.WriteInt32(columns);
        archive.WriteDoubles(values.data(), values.size());
        return;
    }
    const int32_t newRows = archive.ReadInt32();
    const int32_t newColumns = archive.ReadInt32();
    if (newRows < 0 || newColumns < 0)
        archive.Fail("negative matrix size");
    // Multiplied in 64 bits, where two non-negative 32-bit sizes cannot overflow. The entry count
    // is compared with what the archive still holds before SetSize allocates, and dividing the
    // remainder avoids a further multiplication by 8.
    const uint64_t entries = static_cast<uint64_t>(newRows) * static_cast<uint64_t>(newColumns);
    if (entries > archive.GetRemaining() / sizeof(double))
        archive.Fail(CArchive::kEndOfFile);
    // Dropping the old entries first spares SetSize from copying values that are about to be
    // overwritten.
    SetSize(0, 0);
    SetSize(newRows, newColumns);
    archive.ReadDoubles(values.data(), values.size());
}
