// The progress of the main window's load and save: what the worker advances,
// what the progress bar shows, and the stop flag that its Cancel button sets.
#pragma once

#include "pixels/core/ProgressData.h"

#include <QObject>

// A QObject only so that Cancel can reach the stop flag through a slot; the
// ProgressData part carries all the state under its own mutex. A cast by
// class name answers "Qorva::DataStorage::ProgressData" with that part.
class progressObject : public QObject, public Qorva::DataStorage::ProgressData
{
    Q_OBJECT

public:
    explicit progressObject(QObject* parent = nullptr);
    ~progressObject() override;

public slots:
    // Takes no lock: the flag is one atomic byte that the running format code
    // reads at its next step, and Cancel must not wait for the worker.
    void setCanceled();
};
