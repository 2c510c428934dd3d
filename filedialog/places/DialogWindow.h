// Window helpers of the application's dialogs.
#pragma once

class QDialog;

// Makes the dialog's window fixed-size (no resize control); returns 0.
int fix_dialog_window(QDialog* dialog);
