// Texts the model names by id: filter kinds and families, channel texts of
// the parameter report, the text fields' complaint.
#include "res/core/StringTable.h"

namespace {

using namespace textid;

constexpr StringEntry kModelRows[] = {
    {kFilterPeaking, "参量均衡", "PEQ"},
    {kFilterLowShelf, "低架", "Lo_Shf"},
    {kFilterHighShelf, "高架", "Hi_Shf"},
    {kFamilyLinkwitzRiley, "宁克", "Link_Ril"},
    {kFamilyButterworth, "巴特沃斯", "Butter_W"},
    {kFamilyBessel, "贝塞尔", "Bessel"},
    {kFilterOff, "关闭", "OFF"},
    {kPolarityNormal, "正相", "Pol+"},
    {kPolarityInverted, "反相", "Pol-"},
    {kMicLevelOff, " 关 ", " OFF "},
    {kMicLevel, " %1级", " %1Level"},
    {kCharLenError, "字符长度错误!", "Char len error!"},
};
static_assert(strrows::Valid(kModelRows, strrange::Model), "model texts: sorted, in range, both languages");

}  // namespace

std::span<const StringEntry> stringtable::Model() { return kModelRows; }
