#include "dialogs/compute/compute_commands.h"

#include "editing/range_compute.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "view/command_registry.h"

#include <cstddef>

namespace {

// The plot commands; a marked one plots the selection with slots 0 and 2 set.
constexpr struct {
    unsigned command;
    bool marked;
} kPlots[] = {
    {ID_COMPUTE_PLOT_2D_RECTANGULAR, true},
    {ID_COMPUTE_PLOT_2D_GRADIENT, true},
    {ID_COMPUTE_PLOT_2D_IMPLICIT, true},
    {ID_COMPUTE_PLOT_2D_PARAMETRIC, true},
    {ID_COMPUTE_PLOT_2D_POLAR, true},
    {ID_COMPUTE_PLOT_2D_VECTOR_FIELD, true},
    {ID_COMPUTE_PLOT_3D_RECTANGULAR, true},
    {ID_COMPUTE_PLOT_3D_CYLINDRICAL, true},
    {ID_COMPUTE_PLOT_3D_SPHERICAL, true},
    {ID_COMPUTE_PLOT_2D_CONFORMAL, false},
    {ID_COMPUTE_PLOT_3D_PARAMETRIC, false},
    {ID_COMPUTE_PLOT_3D_GRADIENT, false},
    {ID_COMPUTE_PLOT_3D_IMPLICIT, false},
    {ID_COMPUTE_PLOT_3D_VECTOR_FIELD, false},
    {ID_COMPUTE_PLOT_3D_TUBE, false},
    {ID_COMPUTE_PLOT_2D_ODE, false},
    {ID_COMPUTE_PLOT_2D_APPROXIMATE_INTEGRAL, false},
};

// The definitions commands send a message of their own code.
constexpr struct {
    unsigned command;
    int code;
} kDefinitionCommands[] = {
    {ID_COMPUTE_CLEAR_DEFINITIONS, CMD_CLEAR_DEFINITIONS},
    {ID_COMPUTE_SAVE_DEFINITIONS, CMD_SAVE_DEFINITIONS},
    {ID_COMPUTE_RESTORE_DEFINITIONS, CMD_RESTORE_DEFINITIONS},
};

template <typename Row, size_t N>
const Row* Find(const Row (&rows)[N], unsigned command) {
    for (const Row& row : rows)
        if (row.command == command)
            return &row;
    return nullptr;
}

} // namespace

// The operation of each command is its row's in the command registry; a command without one has a dialog or panel.
bool MakeComputeCommandMessage(unsigned command, CCommandMessage& message) {
    const CCommandRow* row = FindCommandRow(command);
    if (row == nullptr || row->operation == 0)
        return false;
    if (const auto* plot = Find(kPlots, command)) {
        message.SetCode(CMD_PLOT);
        message.SetUnsigned(4, row->operation);
        if (plot->marked) {
            message.SetUnsigned(0, 1);
            message.SetUnsigned(2, 1);
        }
        return true;
    }
    if (const auto* definitions = Find(kDefinitionCommands, command)) {
        message.SetCode(definitions->code);
        message.SetUnsigned(4, row->operation);
        return true;
    }
    if (command == ID_COMPUTE_SEND_ENGINE_TEXT) {
        message.SetCode(CMD_ENGINE_TEXT);
        message.SetUnsigned(0, 1);
        message.SetUnsigned(2, 1);
        message.SetUnsigned(4, row->operation);
        return true;
    }
    // The plain computations: the selection is computed with the operation; the collect command asks for its
    // variable first.
    message.SetCode(command == ID_COMPUTE_COLLECT ? static_cast<int>(REQUEST_POLYNOMIAL_VARIABLES)
                                                  : static_cast<int>(CMD_COMPUTE));
    message.SetUnsigned(4, row->operation);
    return true;
}
