#include "ui/ProjectHistory.h"

#include "model/ChangeJournal.h"
#include "model/RovanDoc.h"

#include <QGuiApplication>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

namespace {
// The steps the stack keeps: each holds only what its change touched, but a change of the
// whole matrix (another norm over edited distances) keeps the old matrix once.
constexpr int kUndoLimit = 100;
constexpr int kDragPollMilliseconds = 50;

// One journal step on the stack. The step is already done when it is pushed: the first
// redo, which the stack asks on push, does nothing. Nothing is thrown through the stack: a
// failure is kept for the history to report.
class CJournalCommand : public QUndoCommand {
public:
    CJournalCommand(CChangeJournal& journal, std::unique_ptr<CChangeStep> step, bool& failed)
        : journal(journal), step(std::move(step)), failed(failed) {
        setText(QString::fromStdString(this->step->GetName()));
    }
    void undo() override { Apply(false); }
    void redo() override {
        if (pushed)
            Apply(true);
        pushed = true;
    }

private:
    void Apply(bool forward) {
        try {
            if (forward)
                journal.Redo(*step);
            else
                journal.Undo(*step);
        } catch (...) {
            failed = true;
        }
    }

    CChangeJournal& journal;
    std::unique_ptr<CChangeStep> step;
    bool& failed;
    bool pushed = false;
};
} // namespace

CProjectHistory::CProjectHistory(CRovanDoc& project, QObject* parent)
    : QObject(parent), project(project), stack(new QUndoStack(this)) {
    stack->setUndoLimit(kUndoLimit);
    journal = std::make_unique<CChangeJournal>(project);
    journal->onStepRecorded = [this](std::unique_ptr<CChangeStep> step) {
        stack->push(new CJournalCommand(*journal, std::move(step), failed));
    };
    journal->onStepOpened = [this] {
        if (!closePosted) {
            closePosted = true;
            CloseAfterEvent();
        }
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
    journal->onStepRecorded = nullptr;
    journal->onStepOpened = nullptr;
    journal->onHistoryLost = nullptr;
    clearing = true;
    delete stack;
    stack = nullptr;
    journal.reset();
}

// A held mouse button may be a drag under way: the facility it moves must not leave the
// project (or come back) under the mouse. A menu item or a tool button triggers on release.
bool CProjectHistory::IsBusy() const {
    return project.IsAlgorithmRunning() || journal->IsInStep() ||
           QGuiApplication::mouseButtons() != Qt::NoButton;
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
    return !ReportFailure();
}

bool CProjectHistory::Redo() {
    CloseOpenStep();
    if (IsBusy() || !stack->canRedo())
        return false;
    stack->redo();
    return !ReportFailure();
}

bool CProjectHistory::ReportFailure() {
    if (!failed)
        return false;
    failed = false;
    // The steps no longer fit a project that stopped half way between two of them.
    clearing = true;
    stack->clear();
    clearing = false;
    project.SetModifiedFlag();
    stack->resetClean();
    journal->Reset();
    project.UpdateAllViews(nullptr, EViewHint::kEverything);
    project.Host().DisplayErrorMessage(
        "The step could not be taken back or done again (not enough memory?): the project may "
        "stand between the two states, and the undo history is cleared");
    emit Changed();
    return true;
}

void CProjectHistory::MarkSaved() {
    CloseOpenStep();
    stack->setClean();
}

// The change that opened the step ends with the event that made it, or with the drag it
// belongs to: every move while a button is held joins the same step.
void CProjectHistory::CloseAfterEvent() {
    QTimer::singleShot(0, this, [this] {
        if (!closePosted)
            return;
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            QTimer::singleShot(kDragPollMilliseconds, this, [this] { CloseAfterEvent(); });
            return;
        }
        CloseOpenStep();
    });
}

void CProjectHistory::CloseOpenStep() {
    closePosted = false;
    journal->CloseOpenStep();
}

void CProjectHistory::NoteModifiedOutside() {
    if (project.IsModified() && stack->isClean())
        stack->resetClean();
}
