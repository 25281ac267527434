#include "ui/ProjectHistory.h"

#include "model/ChangeJournal.h"
#include "model/RovanDoc.h"

#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

namespace {
// One journal step on the stack. The step is already done when it is pushed: the first
// redo, which the stack asks on push, does nothing.
class CJournalCommand : public QUndoCommand {
public:
    CJournalCommand(CChangeJournal& journal, std::unique_ptr<CChangeStep> step)
        : journal(journal), step(std::move(step)) {
        setText(QString::fromStdString(this->step->GetName()));
    }
    void undo() override { journal.Undo(*step); }
    void redo() override {
        if (pushed)
            journal.Redo(*step);
        pushed = true;
    }

private:
    CChangeJournal& journal;
    std::unique_ptr<CChangeStep> step;
    bool pushed = false;
};
} // namespace

CProjectHistory::CProjectHistory(CRovanDoc& project, QObject* parent)
    : QObject(parent), project(project), stack(new QUndoStack(this)) {
    journal = std::make_unique<CChangeJournal>(project);
    journal->onStepRecorded = [this](std::unique_ptr<CChangeStep> step) {
        stack->push(new CJournalCommand(*journal, std::move(step)));
    };
    journal->onStepOpened = [this] {
        // The change that opened the step ends with the event that made it.
        if (closePosted)
            return;
        closePosted = true;
        QTimer::singleShot(0, this, [this] { CloseOpenStep(); });
    };
    journal->onHistoryLost = [this] {
        clearing = true;
        stack->clear();
        clearing = false;
        NoteModifiedOutside();
        emit Changed();
    };
    connect(stack, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (clearing)
            return;
        this->project.SetModifiedFlag(!clean);
        emit Changed();
    });
    connect(stack, &QUndoStack::indexChanged, this, [this] {
        if (!stack->isClean())
            this->project.SetModifiedFlag(true);
        emit Changed();
    });
    // A project that starts modified (imported, new) has never been saved as it is.
    NoteModifiedOutside();
}

CProjectHistory::~CProjectHistory() {
    // The steps go before the journal they work through.
    clearing = true;
    delete stack;
    stack = nullptr;
    journal.reset();
}

bool CProjectHistory::IsBusy() const {
    return project.IsAlgorithmRunning() || journal->IsInStep();
}

bool CProjectHistory::CanUndo() const {
    return !project.IsAlgorithmRunning() && stack->canUndo();
}

bool CProjectHistory::CanRedo() const {
    return !project.IsAlgorithmRunning() && stack->canRedo();
}

QString CProjectHistory::UndoName() const {
    return stack->canUndo() ? stack->undoText() : QString();
}

QString CProjectHistory::RedoName() const {
    return stack->canRedo() ? stack->redoText() : QString();
}

bool CProjectHistory::Undo() {
    CloseOpenStep();
    if (IsBusy() || !stack->canUndo())
        return false;
    stack->undo();
    return true;
}

bool CProjectHistory::Redo() {
    CloseOpenStep();
    if (IsBusy() || !stack->canRedo())
        return false;
    stack->redo();
    return true;
}

void CProjectHistory::MarkSaved() {
    CloseOpenStep();
    stack->setClean();
}

void CProjectHistory::CloseOpenStep() {
    closePosted = false;
    journal->CloseOpenStep();
}

void CProjectHistory::NoteModifiedOutside() {
    if (project.IsModified() && stack->isClean())
        stack->resetClean();
}
