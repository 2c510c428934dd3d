// The rules that every save-options panel applies to its option check boxes
// (transparency, profile, metadata, layers) and to the description of the data.
#pragma once

#include "formats/core/FileSaveOptionsBase.h"
#include "pixels/core/ChannelTypes.h"

#include <QIcon>
#include <QString>

#include <cstdint>
#include <initializer_list>

class QCheckBox;

namespace Qorva {
namespace Document {
namespace FileFormat {

// One option check box with the bits it stands for: the data feature that
// enables it is also the used-option bit it sets; the lost bit is the loss
// it marks (layers: 0x20 used, 0x40 lost). A feature that the format writes
// in its standard form when the data has none of its own (the JPEG, PNG and
// TIFF writers always embed the colour space's default profile) is shown
// ticked, since it is in the file whatever the box says.
struct OptionCheckBox
{
    QCheckBox* box;
    uint32_t usedBit;
    uint32_t lostBit;
    bool writtenWithoutFeature = false;
};

class OptionCheckBoxes
{
public:
    static OptionCheckBox Alpha(QCheckBox* box) { return {box, 0x2, 0x2}; }
    static OptionCheckBox Profile(QCheckBox* box) { return {box, 0x4, 0x4}; }
    // The profile box of a format that always embeds a profile.
    static OptionCheckBox EmbeddedProfile(QCheckBox* box) { return {box, 0x4, 0x4, true}; }
    static OptionCheckBox Exif(QCheckBox* box) { return {box, 0x8, 0x8}; }
    static OptionCheckBox Layers(QCheckBox* box) { return {box, 0x20, 0x40}; }

    // ":/png/Warning.png", 12 x 12.
    static QIcon WarningIcon();

    // Makes the lost features follow the used options, then enables each box
    // by its data feature, ticks it by its used option (unticked when
    // disabled, unless the format writes the feature anyway) and puts the warning icon on each box whose loss
    // is set.
    static void SetUp(FileSaveOptionsBase& options, std::initializer_list<OptionCheckBox> boxes);

    // A click: the used option follows the new state, the loss its opposite,
    // and the icon the loss. The caller emits Attention.
    static void Apply(FileSaveOptionsBase& options, const OptionCheckBox& box, bool used);

    // "Gray ", "CMYK ", "CIE Lab " or "RGB ", the bit depth, and " (Alpha)".
    static QString Describe(DataStorage::ColorSpace space, int bits, bool alpha);
    // The colour-space word alone, as the descriptions begin.
    static QString SpaceWord(DataStorage::ColorSpace space);
    static QString AlphaSuffix();
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
