// The English catalogue: every text the interface shows in English that is
// not its source text, and those that stay as they stand, looked up as the
// program looks them up. The source texts of the Run's refusals, of the
// panel's captions and of the keys are not what an English user reads.
#include "app/resources/AppResources.h"

#include <QStringList>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

struct EnglishText
{
    const char* catalogue; // "larkfen" or "qorvalib"
    const char* context;
    const char* source;
    // A hint's bold title in the hint colour, or null for a plain text.
    const char* title;
    // The plain text, or the hint's body after its two line breaks; "..."
    // for a hint whose body is only described.
    const char* text;
};

const EnglishText kEnglish[] = {
    // The tools' hints, the panel's tool tips and captions, the Run's refusals.
    {"larkfen", "LarkfenTools", "HINT_btnSelectionBrush", "Selection Brush",
     "The tool (hotkey: <b>B</b>) is used to mark areas and details that need to be retouched. The selected "
     "areas will be highlighted in red. <br>The transparency of lines made with the brush can be changed in "
     "the Preferences dialog. "},
    {"larkfen", "LarkfenTools", "HINT_btnExclusionTool", "Exclusion Tool",
     "The tool  is used to protect areas. Parts of the image marked by this tool will be excluded from the "
     "area used for calculation. You can use this tool to mark areas adjacent to a selection to prevent them "
     "from being cloned."},
    {"larkfen", "LarkfenTools", "HINT_btnEraserTool", "Eraser",
     "The tool erases lines: the selection area and/or the protective lines (the exclusion area).  The "
     "hotkey is <b>E</b>."},
    {"larkfen", "LarkfenTools", "HINT_btnSelectionBucket", "Selection Bucket",
     "The tool fills an area outlined with the <b>Selection Brush</b> (useful for selecting large areas). "},
    {"larkfen", "LarkfenTools", "HINT_btnMagicWand", "Magic Wand",
     "The tool selects all pixels of the same color. When the value of <b>Tolerance</b> is increased, more "
     "colors are included in the selected area."},
    {"larkfen", "LarkfenTools", "HINT_btnLinearRetouch", "Linear Retouch",
     "The tool allows you to restore the background in a specified direction: for example, to align the "
     "junction of areas or preserve the smooth edges of an object. Lines should be drawn as long as "
     "possible, into the red zone or across it."},
    {"larkfen", "LarkfenTools", "HINT_btnLocalRun", "Local Run",
     "The tool is used to process selected areas of the image individually. Processing begins by clicking on "
     "a selection. You can focus more clearly on individual selections, fine-tuning the parameters to "
     "restore each selection more effectively.  The hotkey is <b>L</b>.<br> To process <b>all selections</b> "
     "on the image at once just click on the <b>Run</b> button at the top panel."},
    {"larkfen", "LarkfenTools", "HINT_btnPatchTool", "Patch ",
     "The tool restores by copying similar square fragments from other parts of the image. To apply a patch, "
     "bring the cursor over the appropriate area, hold down the left mouse button, then drag the clone into "
     "the red area."},
    {"larkfen", "LarkfenTools", "HINT_btnSpotRemover", "Spot Remover",
     "The tool  lets removing small imperfections on an image: stains, dust, etc. You can also use it to "
     "retouch portraits, it looks like it \"heals\" skin problems. Just click with the tool on the defect."},
    // Ctrl picks the clone source and zooms out as Alt does, since window
    // managers take Alt with a click: the hints name both keys.
    {"larkfen", "DocumentTools", "HINT_CloneStamp", "Clone Stamp",
     "The  tool clones a part of an image, while maintaining the original color palette, shadows, textures, "
     "illumination and other characteristics of the cloned part. Press <b>S</b> to quickly access this tool. "
     "<br>To define the image source, hold down the <b>Alt</b> or <b>Ctrl</b> key and left-click on the area "
     "to clone.  "},
    {"larkfen", "DocumentTools", "HINT_VariselBrush", "Varisel Brush",
     "The tool copies a fragment of an image, while adapting the clone to the color palette, tone, texture, "
     "etc of the new background. Press <b>H</b> to quickly access this tool. <br>To define the image source, "
     "hold down the <b>Alt</b> or <b>Ctrl</b> key and left-click on the area to clone. "},
    {"larkfen", "DocumentTools", "HINT_HandTool", "Hand",
     "Scroll the displayed area of the image in the window. To move the image, put the cursor onto the "
     "image, press the left button and, keeping it pressed, move the image in the window.<br>Also you can "
     "press the spacebar on the keyboard and drag the image with the left mouse button."},
    {"larkfen", "DocumentTools", "HINT_ZoomTool", "Zoom",
     "The tool changes the image scale.To zoom in left click on the image. To zoom out left click with "
     "<b>Alt</b> or <b>Ctrl</b> on the image. <br>  Hotkeys: press <b>Z</b> to quickly access this tool; you "
     "can also use \"<b>+</b>\"  to zoom in,  \"<b>-</b>\"  to zoom out."},
    {"larkfen", "Larkfen", "HINT_filterSampleSize", "Sample Size",
     "The size of sample fragments used for restoring. At higher values of this parameter, more of the "
     "background's texture is preserved, but image detail appears coarser."},
    {"larkfen", "Larkfen", "HINT_filterSampleNumber", "Sample Number",
     "Number of sample fragments taken from surrounding areas and used in reconstruction. They are chosen "
     "randomly. At higher values, more of the background's texture is reconstructed, but processing time "
     "increases."},
    {"larkfen", "Larkfen", "HINT_filterSearchRadius", "Search Radius",
     "The size of the area used to search for sample fragments used in reconstruction. The higher the value, "
     "the longer recontruction takes. If the radius is too large, sample fragments from remote areas of the "
     "image could be chosen, which would not be suitable in reconstruction."},
    {"larkfen", "Larkfen", "HINT_filterSmoothing", "Smoothing",
     "This mode reduces the transition between fragment edges. It's helpful if edges are similar in texture "
     "but not in color. If the check box is deactivated there is no alignment."},
    {"larkfen", "Larkfen", "HINT_filterFastProcessing", " Fast Processing ",
     "When this mode is activated, processing speed is increased by simplifying the original image. This is "
     "useful in most cases and allows you to quickly get a good result."},
    {"larkfen", "Larkfen", "HINT_btnDefaults", " Default ",
     "Press the button to reset to default settings. "},
    {"larkfen", "Larkfen", "HINT_toolPenSize", "Tool Size", "It changes the diameter of the brush. "},
    {"larkfen", "Larkfen", "HINT_toolPenHardness", "Hardness",
     "The degree of blurriness of the fragment's edges. The higher the value, the less the fragment's border "
     "interacts with the background. "},
    {"larkfen", "Larkfen", "HINT_toolAligned", "Aligned",
     "When the check-box is activated, a single clone will be created using information from around the "
     "selected source: each time the left mouse button is pressed a clone will be selected from the relevant "
     "area. <br>When the check-box is not activated, each time the mouse button is released, the cursor "
     "returns to the same source area."},
    {"larkfen", "Larkfen", "HINT_toolFlipHoriz", "Flip Horizontal",
     "Activating the check-box allows a clone to be mirrored along the standing axis, i.e. interchanging the "
     "left and right sides. "},
    {"larkfen", "Larkfen", "HINT_toolFlipVert", "Flip Vertical",
     "Activating the check-box mirrors a clone by turning the image upside down. "},
    {"larkfen", "Larkfen", "HINT_toolPenScale", " Scaling ",
     " The size of the clone relative to the original fragment. "},
    {"larkfen", "Larkfen", "HINT_toolKeepSelection", " Keep Selection ",
     "If the option is activated, the <b>Exclusion tool</b> can not draw in selected areas. "},
    {"larkfen", "Larkfen", "HINT_toolKeepExclusion", " Keep Exclusion Area ",
     "If the option is activated, the <b>Selection Brush</b> can not draw in excluded areas. "},
    {"larkfen", "Larkfen", "HINT_toolWandTolerance", "Tolerance",
     " When the value of the parameter is increased, more colors are included in the selected area. "},
    {"larkfen", "Larkfen", "HINT_toolWandContiguous", "Contiguous Mode",
     "If the option is activated, only adjacent pixels of the same color are selected. If it is deactivated, "
     "all pixels the same color throughout the image will be selected. "},
    {"larkfen", "Larkfen", "HINT_toolAlongGradient", " Gradient ",
     "If this mode is activated, areas between the beginning and the end of the line will be restored "
     "evenly, with a smooth transition between one part of the image and another. If this is not the result "
     "you want, deactivate the check box."},
    {"larkfen", "Larkfen", "HINT_toolAlongZone", "Zone of Influence",
     "The width of the area which is restored. The higher the value, the wider the restored area will be."},
    {"larkfen", "Larkfen", "HINT_toolAlongRadius", "Search Distance ", "..."},
    {"larkfen", "Larkfen", "HINT_toolPatchSize", " Patch Size",
     " The size of the patch used in restoration. "},
    {"larkfen", "Larkfen", "Defaults", nullptr, "Default"},
    {"larkfen", "Larkfen", "Horizontal Flip", nullptr, "Flip Horizontal"},
    {"larkfen", "Larkfen", "Vertical Flip", nullptr, "Flip Vertical"},
    {"larkfen", "Larkfen", "Data Scale", nullptr, "Scaling"},
    {"larkfen", "Larkfen", "Keep Selection Area", nullptr, "Keep Selection"},
    {"larkfen", "Larkfen", "Radius", nullptr, "Search Distance"},
    {"larkfen", "Larkfen", "No selection, please check the area for retouching", nullptr,
     "Please select an area to retouch."},
    {"larkfen", "Larkfen", "Free area is too small, please reduce the checks or protects", nullptr,
     "Selection area is too large! Please reduce selection."},
    {"larkfen", "Larkfen", "Can not find a suitable patch, the boundary is blocked by a forbidden stroke",
     nullptr, "Cannot find a patch for restoration, the area is protected with the Exclusion Tool. "},
    {"larkfen", "UndoRedo", "Clone Stamp Tool", nullptr, "Clone Stamp"},
    {"larkfen", "UndoRedo", "Hand Tool", nullptr, "Hand"},
    {"larkfen", "UndoRedo", "Zoom Tool", nullptr, "Zoom"},
    {"qorvalib", "CommonText", "Load image from file", nullptr, "Open Image"},
    {"qorvalib", "CommonText", "HINT_LoadImage", "Open Image",
     "The button opens an image for processing.  Right mouse click on this button displays the list of "
     "recent files.<br>You can also drag the  image into the workspace of the program."},
    {"qorvalib", "CommonText", "Save result image into file", nullptr, "Save Image As"},
    {"qorvalib", "CommonText", "HINT_SaveImage", " Save Image As ",
     " The button opens the <b>Save As</b> dialog to save the processed image."},
    {"qorvalib", "CommonText", "Print result image on printer", nullptr, "Print"},
    {"qorvalib", "CommonText", "HINT_Print", " Print ", "The button opens the <b>Print</b> dialog."},
    {"qorvalib", "CommonText", "Help", nullptr, "Help"},
    {"qorvalib", "CommonText", "HINT_Help", "Help",
     "The Help files are copied to your computer during the installation of the program.<br> Press this  "
     "button to open the help files of the program.  The hot key is <b>F1</b>."},
    {"qorvalib", "CommonText", "About the program", nullptr, "About the Program"},
    {"qorvalib", "CommonText", "HINT_Info", "About the Program", "..."},
    {"qorvalib", "CommonText", "Apply the result to the image", nullptr, "Apply"},
    {"qorvalib", "CommonText", "HINT_Apply", "Apply",
     "The button applies the result to the image and closes the plugin."},
    {"qorvalib", "CommonText", "Preferences", nullptr, "Preferences"},
    {"qorvalib", "CommonText", "BTN_OPTION_HINT", "Preferences ",
     " The button  opens the <b>Preferences</b> dialog box for changing the program's options. "},
    {"qorvalib", "CommonText", "Run", nullptr, "Run"},
    {"qorvalib", "CommonText", "HINT_Run", "Run ",
     " The button starts image processing with the current settings. <br> When you change other parameters, "
     "you have to press the button  to have the image processed once again with the new settings."},
    {"qorvalib", "CommonText", "Undo", nullptr, "Undo"},
    {"qorvalib", "CommonText", "BTN_UNDO_HINT", "Undo",
     "Use the button to cancel the last operation. It is possible to cancel several operations in a row."},
    {"qorvalib", "CommonText", "Redo", nullptr, "Redo"},
    {"qorvalib", "CommonText", "BTN_REDO_HINT", "Redo",
     "Use the button to return the last cancelled operation. It is possible to return several operations in "
     "a row. "},
    {"qorvalib", "CommonText", "Batch processing", nullptr, "Batch Processing"},
    {"qorvalib", "CommonText", "BTN_BATCH_HINT", "Batch Processing",
     "The button  opens the <b>Batch Processing</b> dialog to automatically process a series of images."},
    {"qorvalib", "CommonText", "Share", nullptr, "Share"},
    {"qorvalib", "CommonText", "BTN_SHARE_HINT", "Share",
     "The button lets posting pictures from the program to the social networks."},
    {"qorvalib", "QorvaFileDialogClass", "Back", nullptr, "Back"},
    {"qorvalib", "QorvaFileDialogClass", "Forward", nullptr, "Forward"},
    {"qorvalib", "QorvaFileDialogClass", "Parent Directory", nullptr, "Up One Level"},
    {"qorvalib", "QorvaFileDialogClass", "Create New Folder", nullptr, "New Folder"},
    {"qorvalib", "QorvaFileDialogClass", "List View", nullptr, "List"},
    {"qorvalib", "QorvaFileDialogClass", "Detail View", nullptr, "Details"},
    {"qorvalib", "QorvaFileDialogClass", "Thumbnails View", nullptr, "Thumbnails"},
    {"qorvalib", "FileFormat", "LookIn", nullptr, "In Folder:"},
    {"qorvalib", "FileFormat", "AcceptSave", nullptr, "Save"},
    {"qorvalib", "FileFormat", "Save as", nullptr, "Save As"},
    {"qorvalib", "FileFormat", "AcceptOpen", nullptr, "Open"},
    {"qorvalib", "FileFormat", "Select file to open", nullptr, "Select File To Open"},
    {"qorvalib", "FileFormat", "Select one or more files to open", nullptr, "Select Files To Open"},
    {"qorvalib", "FileFormat", "Reject", nullptr, "Cancel"},
    {"qorvalib", "FileFormat", "&Rename", nullptr, "&Rename"},
    {"qorvalib", "FileFormat", "&Delete", nullptr, "&Delete"},
    {"qorvalib", "FileFormat", "Show &hidden files", nullptr, "Show &hidden files"},
    {"qorvalib", "FileFormat", "&New Folder", nullptr, "&New Folder"},
    {"qorvalib", "Qorva::DataView::Navigator", "NAVIGATOR_HINT", "Navigator",
     " Here you can navigate and scale the image. The frame shows the part of the image that is now visible "
     "in the Image Window.  Drag the frame to make other parts of the image visible. Use the slider or the "
     "buttons <b>+</b> and <b>-</b>, to scale the image. The fall-down menu shows some frequently used "
     "coefficients."},
    {"qorvalib", "Qorva::DataView::Navigator", "Fit image", nullptr, "Fit Image"},
    {"larkfen", "LarkfenTools", "Selection Brush", nullptr, "Selection Brush"},
    {"larkfen", "LarkfenTools", "Exclusion Tool", nullptr, "Exclusion Tool"},
    {"larkfen", "LarkfenTools", "Eraser", nullptr, "Eraser"},
    {"larkfen", "LarkfenTools", "Selection Bucket", nullptr, "Selection Bucket"},
    {"larkfen", "LarkfenTools", "Magic Wand", nullptr, "Magic Wand"},
    {"larkfen", "LarkfenTools", "Linear Retouch", nullptr, "Linear Retouch"},
    {"larkfen", "LarkfenTools", "Local Run", nullptr, "Local Run"},
    {"larkfen", "LarkfenTools", "Patch Tool", nullptr, "Patch Tool"},
    {"larkfen", "LarkfenTools", "Spot Remover", nullptr, "Spot Remover"},
    {"larkfen", "PluginUIClass", "Load selection", nullptr, "Load Selection"},
    {"larkfen", "PluginUIClass", "Save selection", nullptr, "Save Selection"},
    {"larkfen", "PluginUIClass", "Show / Hide selection", nullptr, "Show/Hide Selection"},
    {"larkfen", "PluginUIClass", "Express", nullptr, "Express"},
    {"larkfen", "PluginUIClass", "Advanced", nullptr, "Advanced"},
    {"larkfen", "PluginUIClass", "Load", nullptr, "Load"},
    {"larkfen", "PluginUIClass", "Save", nullptr, "Save"},
    {"larkfen", "PluginUIClass", "Quit", nullptr, "Quit"},
    {"larkfen", "PluginUIClass", "BTN_STROKELOAD_HINT", "Load Selection", "..."},
    {"larkfen", "PluginUIClass", "BTN_STROKESAVE_HINT", "Save Selection", "..."},
    {"larkfen", "PluginUIClass", "BTN_STROKESHOW_HINT", "Show/Hide Selection", "..."},
    {"larkfen", "PluginUIClass", "HINT_btnExpress", " Express ", "..."},
    {"larkfen", "PluginUIClass", "HINT_btnAdvanced", " Advanced ", "..."},
    {"larkfen", "PluginUIClass", "MAINVIEW_HINT", "QORVA Larkfen", "..."},
    {"larkfen", "Batching", "Invalid source folder name", nullptr, "Invalid source folder name."},
    {"larkfen", "Batching", "Invalid target folder name", nullptr, "Invalid target folder name."},
    {"larkfen", "Batching", "There are no files of supported types", nullptr,
     "There are no files of supported types."},
    {"larkfen", "BatchUIClass", "Batch processing", nullptr, "Batch Processing"},
    {"larkfen", "BatchUIClass", "Recursive scanning of folders", nullptr, "Include All Subfolders"},
    {"larkfen", "BatchUIClass", "Warning", nullptr, "Attention"},
    {"larkfen", "BatchUIClass", "Invalid source folder name", nullptr, "Invalid source folder name."},
    {"larkfen", "BatchUIClass", "Invalid target folder name", nullptr, "Invalid target folder name."},
    {"larkfen", "Larkfen", "Invalid mask file name", nullptr, "Choose a file with selection!"},
    {"larkfen", "Larkfen", "Strokes", nullptr, "Selection"},
    {"larkfen", "Larkfen", "Import Strokes", nullptr, "Load Selection"},
    {"larkfen", "BatchProgressUIClass", "Batch processing", nullptr, "Batch Processing"},
    {"larkfen", "BatchProgressUIClass", "Warning", nullptr, "Attention"},
    {"larkfen", "BatchProgressUIClass", "Process will be canceled, you are assured ?", nullptr,
     "Interrupt image processing?"},
    {"larkfen", "BatchProgressUIClass", "Process is canceled, wait for end...", nullptr,
     "Process is canceled. Please wait."},
    {"larkfen", "EmbossUIClass", "HINT_ComponentCurrentColor", "Color",
     "Click on the color square to open the Select Color dialog box."},
    {"larkfen", "EmbossUIClass", "Angle", nullptr, "Rotation"},
    {"larkfen", "DropShadowUIClass", "HINT_ComponentCurrentColor", "Color",
     "Click on the color square to open the Select Color dialog box."},
    {"larkfen", "DropShadowUIClass", "Angle", nullptr, "Rotation"},
    {"larkfen", "InnerShadowUIClass", "HINT_ComponentCurrentColor", "Color",
     "Click on the color square to open the Select Color dialog box."},
    {"larkfen", "InnerShadowUIClass", "Angle", nullptr, "Rotation"},
    {"larkfen", "SatinUIClass", "HINT_ComponentCurrentColor", "Color",
     "Click on the color square to open the Select Color dialog box."},
    {"larkfen", "SatinUIClass", "Angle", nullptr, "Rotation"},
    {"larkfen", "OuterGlowUIClass", "HINT_ComponentCurrentColor", "Color",
     "Click on the color square to open the Select Color dialog box."},
    {"larkfen", "InnerGlowUIClass", "HINT_ComponentCurrentColor", "Color",
     "Click on the color square to open the Select Color dialog box."},
    {"larkfen", "ColorStrokeUIClass", "HINT_ComponentCurrentColor", "Color",
     "Click on the color square to open the Select Color dialog box."},
    {"larkfen", "PerspectiveShadowUIClass", "HINT_ComponentCurrentColor", "Color",
     "Click on the color square to open the Select Color dialog box."},
    {"larkfen", "PerspectiveShadowUIClass", "Angle", nullptr, "Rotation"},
    {"larkfen", "ColorOverlayUIClass", "HINT_ComponentCurrentColor", "Current Color",
     "Select a color from the dialog with a left-click on the square, or from the color palette, or use the "
     "Eyedropper tool to choose a color from the image."},
    {"larkfen", "Qorva::Publish", "Made with ", nullptr, "Made with "},
    {"larkfen", "Qorva::Publish", "Share on %1", nullptr, "Share on %1"},
    {"qorvalib", "QuitDialog", "&Don't save", nullptr, "Do&n't save"},
    {"qorvalib", "QuitDialog", "&Save", nullptr, "&Save"},
    {"qorvalib", "QuitDialog", "Cancel", nullptr, "Cancel"},
    {"qorvalib", "FileFormat", "EXIF/IPTC", nullptr, "Exif/IPTC"},
    {"qorvalib", "FileFormat", "Directory", nullptr, "Directory"},
    {"qorvalib", "FileFormat", "Sort", nullptr, "Sort"},
    {"larkfen", "MacMenu", "%1 home page...", nullptr, "Go To %1 Home Page"},
    {"qorvalib", "FileFormat", "FileName", nullptr, "File name"},
    {"qorvalib", "FileFormat", "FileType", nullptr, "Format"},
    {"qorvalib", "FileFormat", "Sort Ascending", nullptr, "Ascending"},
    {"qorvalib", "FileFormat", "Sort Descending", nullptr, "Descending"},
    {"qorvalib", "FileFormat", "%1 already exists.\nDo you want to replace it?", nullptr,
     "%1 already exists. Do you want to replace it?"},
    {"larkfen", "MacMenu", "Batch processing...", nullptr, "Batch Processing..."},
    {"larkfen", "MacMenu", "&help...", nullptr, "&Help..."},
    {"larkfen", "MacMenuBar", "Save preset...", nullptr, "Save Preset..."},
    {"larkfen", "MacMenuBar", "Load preset...", nullptr, "Load Preset..."},
};

class EnglishCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Qorva::initApplicationResources();
        for (const char* name : {"larkfen", "qorvalib"})
            ASSERT_TRUE(m_translators[name].load(
                QStringLiteral(":/translate/Translations/%1_en.qm").arg(QLatin1String(name))))
                << name;
    }

    std::map<std::string, QTranslator> m_translators;
};

} // namespace

TEST_F(EnglishCatalogue, ShowsTheEnglishTextOfEveryText)
{
    for (const EnglishText& t : kEnglish) {
        SCOPED_TRACE(std::string(t.catalogue) + " " + t.context + "/" + t.source);
        const QString shown = m_translators[t.catalogue].translate(t.context, t.source);
        ASSERT_FALSE(shown.isEmpty()) << "no entry";
        const QString text = QString::fromUtf8(t.text);
        if (!t.title) {
            EXPECT_EQ(shown.toStdString(), text.toStdString());
            continue;
        }
        // The title is bold in the hint colour, in either nesting.
        const QString title = QString::fromUtf8(t.title);
        const QStringList heads{
            QStringLiteral("<FONT COLOR=\"#18115A\"><b>%1</b></FONT><br><br>").arg(title),
            QStringLiteral("<b><font color=\"#18115A\">%1</font></b><br><br>").arg(title)};
        const auto head =
            std::find_if(heads.begin(), heads.end(), [&](const QString& h) { return shown.startsWith(h); });
        ASSERT_NE(head, heads.end()) << shown.toStdString();
        const QString body = shown.mid(head->size());
        if (text == QLatin1String("..."))
            EXPECT_FALSE(body.trimmed().isEmpty());
        else
            EXPECT_EQ(body.toStdString(), text.toStdString());
    }
}
