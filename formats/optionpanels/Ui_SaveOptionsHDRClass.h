// The HDR save-options form: an empty widget, since the format has no
// choices. Its title is translated in the context "SaveOptionsHDRClass".
#pragma once

#include <QCoreApplication>
#include <QWidget>

class Ui_SaveOptionsHDRClass
{
    Q_DECLARE_TR_FUNCTIONS(SaveOptionsHDRClass)

public:
    void setupUi(QWidget* panel)
    {
        if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("SaveOptionsHDRClass"));
        panel->resize(143, 16);
        retranslateUi(panel);
    }

    void retranslateUi(QWidget* panel) { panel->setWindowTitle(tr("SaveOptionsHDR")); }
};
