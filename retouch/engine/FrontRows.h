// The fill front's best pixel kept per row: for every row, the greatest
// priority among its unfilled pixels and the first column holding it. After a
// patch only the rows around it are rescanned, and of those only the blocks
// of columns around it, so picking the next front pixel costs one pass over
// the rows instead of one over the whole box, with the same choice as
// pickFrontPixel (the first pixel in row order of strictly greatest
// priority). Groups of rows keep their rows' greatest priority too, so that
// a pick looks only into the groups that can hold it.
#pragma once

#include "retouch/engine/FillMaps.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

class FrontRows
{
public:
    FrontRows(int width, int height);

    // Rescans rows y0 to y1 over the columns of box, which must hold every
    // unfilled pixel of those rows.
    void update(int y0, int y1, const FillBox& box, int width, const unsigned char* known,
                const float* priority);
    // The same where only the pixels and priorities of the columns x0 to x1
    // of those rows changed since they were last scanned.
    void update(int y0, int y1, int x0, int x1, const FillBox& box, int width, const unsigned char* known,
                const float* priority);
    // The front pixel among the rows of box; false when they hold no unfilled pixel.
    bool pick(const FillBox& box, int& px, int& py) const;
    // The rows of box that hold a pixel of priority above -1 and at least
    // least, in order.
    void rowsAtLeast(const FillBox& box, float least, std::vector<int>& rows) const;
    // The same choice as pick among the pixels of priority above -1 and at
    // least least that lie in no box of taken (columns and rows inclusive);
    // false when there is none. rows are those rowsAtLeast gave for box and
    // least, known and priority the maps of the last updates; covered holds
    // for each row whether a box of taken crosses it.
    bool pickOutside(const std::vector<int>& rows, float least, const FillBox& box, int width,
                     const unsigned char* known, const float* priority, const std::vector<FillBox>& taken,
                     const unsigned char* covered, int& px, int& py) const;
    // The bounds of the unfilled pixels of the rows of box, as unfilledBounds
    // finds them in the known map (width x the rows' count when empty): one
    // look at each row instead of a scan of the box.
    FillBox unfilledBounds(const FillBox& box, int width) const;

private:
    // The same summary for a row and for a block of columns of it.
    struct Best
    {
        float best = -1.0f;
        int column = -1; // first column of the greatest priority above -1, or -1
        int first = -1;  // first unfilled column, or -1
        int last = -1;   // last unfilled column, or -1
    };
    int m_blocks; // blocks of a row
    std::vector<Best> m_rows;
    std::vector<Best> m_block; // m_blocks per row
    struct Group
    {
        float best = -1.0f;    // of the rows with a column
        bool column = false;   // whether a row has one
        bool unfilled = false; // whether a row has an unfilled pixel
    };
    std::vector<Group> m_groups;
    void updateGroups(int y0, int y1);
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
