// CProjectHistory: the undo history of the open project. Qt's undo stack holds the steps
// the project's change journal records (one command per step); Undo and Redo apply them
// through the journal. The stack's clean state is the project as last saved (or as
// opened): reaching it again by undo or redo clears the project's modified mark, and a
// change outside the history (a parameter edited) leaves no clean state to come back to.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CChangeJournal;
class CRovanDoc;
class QUndoStack;

class CProjectHistory : public QObject {
    Q_OBJECT
public:
    // Starts an empty history for the project as it is now; the journal attaches to it.
    // The history must go before the project.
    explicit CProjectHistory(CRovanDoc& project, QObject* parent = nullptr);
    ~CProjectHistory() override;

    bool CanUndo() const;
    bool CanRedo() const;
    // The step names ("Move Facility 12"), empty when there is none.
    QString UndoName() const;
    QString RedoName() const;
    // Refused while an algorithm runs or a change is under way.
    bool Undo();
    bool Redo();
    // The project was saved: this is its clean state now.
    void MarkSaved();
    // A step that a change opened by itself ends (the event loop does it otherwise).
    void CloseOpenStep();
    // When the project was marked modified without a step, no state of the history is the
    // saved one any more.
    void NoteModifiedOutside();
    QUndoStack& GetStack() const { return *stack; }

signals:
    // The steps, the position in them or the clean state changed.
    void Changed();

private:
    bool IsBusy() const;
    // After a step that failed half way: the message, an empty history.
    bool ReportFailure();
    void CloseAfterEvent();

    CRovanDoc& project;
    std::unique_ptr<CChangeJournal> journal;
    QUndoStack* stack = nullptr;
    bool clearing = false;
    bool failed = false;
    bool closePosted = false;
};
