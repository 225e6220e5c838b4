#include "dialogs/compute/compute_commands.h"

#include "editing/range_compute.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <iterator>

namespace {

struct CommandOperation {
    unsigned command;
    unsigned operation;
};

// The plain computations: the selection is computed with the operation.
constexpr CommandOperation kComputations[] = {
    {7018, 20001}, {7019, 20002}, {7020, 20003}, {7021, 20005}, {7022, 20004}, {7023, 20066}, {7024, 20068},
    {7025, 20074}, {7026, 20069}, {7027, 20088}, {7028, 20089}, {7029, 20098}, {7030, 20099}, {7031, 20100},
    {7032, 20101}, {7033, 20102}, {7034, 20105}, {7035, 20106}, {7036, 20107}, {7037, 20103}, {7038, 20104},
    {7039, 20113}, {7040, 20112}, {7041, 20114}, {7042, 20078}, {7043, 20079}, {7044, 20128}, {7045, 20129},
    {7046, 20130}, {7047, 20131}, {7048, 20009}, {7049, 20033}, {7050, 20034}, {7051, 20018}, {7052, 20015},
    {7053, 20011}, {7054, 20012}, {7055, 20023}, {7056, 20027}, {7057, 20025}, {7058, 20029}, {7059, 20030},
    {7060, 20032}, {7061, 20046}, {7062, 20035}, {7063, 20037}, {7064, 20043}, {7065, 20040}, {7066, 20016},
    {7067, 20060}, {7068, 20059}, {7069, 20061}, {7070, 20063}, {7071, 20062}, {7072, 20119}, {7073, 20120},
    {7074, 20123}, {7075, 20124}, {7076, 20073}, {7077, 20072}, {7089, 20049}, {7090, 20050}, {7091, 20051},
    {7092, 20053}, {7093, 20067}, {7094, 20070}, {7095, 20071}, {7096, 20090}, {7097, 20064}, {7098, 20017},
    {7099, 20019}, {7100, 20020}, {7101, 20022}, {7102, 20024}, {7103, 20013}, {7104, 20026}, {7105, 20028},
    {7106, 20031}, {7107, 20014}, {7108, 20036}, {7109, 20038},
};
// The collect command asks for its variable before it computes.
constexpr unsigned kCollectCommand = 7071;

// The plot commands; the first nine plot the selection with slots 0 and 2 set.
constexpr CommandOperation kPlots[] = {
    {7078, 20142}, {7079, 20148}, {7080, 20150}, {7081, 20157}, {7082, 20146}, {7083, 20149},
    {7084, 20143}, {7085, 20152}, {7086, 20153}, {7110, 20147}, {7111, 20145}, {7112, 20154},
    {7113, 20156}, {7114, 20155}, {7115, 20151}, {7116, 20144}, {7117, 20141},
};
constexpr unsigned kLastMarkedPlot = 7086;

// The commands with a message of their own code.
struct CommandMessage {
    unsigned command;
    int code;
    unsigned operation;
};
constexpr CommandMessage kDefinitionCommands[] = {
    {7008, CMD_CLEAR_DEFINITIONS, 20083},
    {7009, CMD_SAVE_DEFINITIONS, 20082},
    {7010, CMD_RESTORE_DEFINITIONS, 20078},
};
constexpr unsigned kSendEngineText = 7017;
constexpr unsigned kEngineTextOperation = 20166;

template <typename Row, size_t N>
const Row* Find(const Row (&rows)[N], unsigned command) {
    for (const Row& row : rows)
        if (row.command == command)
            return &row;
    return nullptr;
}

} // namespace

bool MakeComputeCommandMessage(unsigned command, CCommandMessage& message) {
    if (const CommandOperation* row = Find(kComputations, command)) {
        message.SetCode(command == kCollectCommand ? static_cast<int>(REQUEST_POLYNOMIAL_VARIABLES)
                                                   : static_cast<int>(CMD_COMPUTE));
        message.SetUnsigned(4, row->operation);
        return true;
    }
    if (const CommandOperation* row = Find(kPlots, command)) {
        message.SetCode(CMD_PLOT);
        message.SetUnsigned(4, row->operation);
        if (command <= kLastMarkedPlot) {
            message.SetUnsigned(0, 1);
            message.SetUnsigned(2, 1);
        }
        return true;
    }
    if (const CommandMessage* row = Find(kDefinitionCommands, command)) {
        message.SetCode(row->code);
        message.SetUnsigned(4, row->operation);
        return true;
    }
    if (command == kSendEngineText) {
        message.SetCode(CMD_ENGINE_TEXT);
        message.SetUnsigned(0, 1);
        message.SetUnsigned(2, 1);
        message.SetUnsigned(4, kEngineTextOperation);
        return true;
    }
    return false;
}
