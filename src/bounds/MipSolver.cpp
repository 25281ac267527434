#include "bounds/MipSolver.h"

#include "bounds/SolverThread.h"

#include <csetjmp>
#include <utility>

#include <glpk.h>

// The build requires GLPK, so the solver is always there.
bool IsMipSolverAvailable() {
    return true;
}

namespace {
// GLPK calls this from inside the branch-and-cut search.
void SearchCallback(glp_tree* tree, void* info) {
    if (static_cast<const CSolverThread*>(info)->IsStopRequested())
        glp_ios_terminate(tree);
}

// A GLPK error would otherwise end the process; the hook jumps back to the solve and
// the environment of this thread is freed with everything in it.
void ErrorHook(void* info) {
    std::longjmp(*static_cast<std::jmp_buf*>(info), 1);
}

// Everything between setjmp and the solver's return is plain data, so the jump leaves
// nothing half destroyed.
int Solve(const SMipJobInput& input, const CSolverThread* thread, SMipJobResult& result) {
    std::jmp_buf onError;
    glp_prob* volatile problem = nullptr;
    if (setjmp(onError) != 0) {
        glp_error_hook(nullptr, nullptr);
        glp_free_env();
        return -1;
    }
    glp_error_hook(ErrorHook, &onError);
    glp_term_out(GLP_OFF);
    problem = glp_create_prob();
    if (glp_read_lp(problem, nullptr, input.lpFileName.c_str()) != 0) {
        glp_delete_prob(problem);
        return -1;
    }
    glp_set_prob_name(problem, input.problemName.c_str());
    glp_iocp parameters;
    glp_init_iocp(&parameters);
    parameters.tm_lim = input.timeLimitMilliseconds;
    parameters.presolve = GLP_ON;
    parameters.cb_func = SearchCallback;
    parameters.cb_info = const_cast<CSolverThread*>(thread);
    result.code = glp_intopt(problem, &parameters);
    if (result.code == 0) {
        result.status = glp_mip_status(problem);
        result.objective = glp_mip_obj_val(problem);
        glp_create_index(problem);
        for (size_t k = 0; k < input.reportedColumns.size(); ++k) {
            const int column = glp_find_col(problem, input.reportedColumns[k].c_str());
            result.columnValues[k] = column > 0 ? glp_mip_col_val(problem, column) : 0.0;
        }
    }
    glp_delete_prob(problem);
    glp_error_hook(nullptr, nullptr);
    return result.code;
}
} // namespace

SMipJobResult SolveMipModel(const SMipJobInput& input, const CSolverThread& thread) {
    SMipJobResult result;
    result.columnValues.assign(input.reportedColumns.size(), 0.0);
    result.code = Solve(input, &thread, result);
    // The worker's GLPK environment goes with the work.
    glp_free_env();
    return result;
}
