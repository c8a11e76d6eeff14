/*
 * Holds the tuner's texts in both languages: a table of control names with their two captions,
 * built once on first use, and the item lists of the motor-speed and game-mode boxes. buildTable()
 * appends entries in call order, so the order of the add() calls is the order controlTexts()
 * returns, and the loops give several controls one shared caption.
 */
#include "tuner/language/languagetexts.h"

namespace language {
namespace {

QVector<ControlText> buildTable()
{
    QVector<ControlText> t;
    // Captions are given as UTF-8 bytes and converted here; the control name is kept as the
    // pointer to its literal, which lives for the whole program.
    const auto add = [&t](const char *control, const char *chinese, const char *english) {
        t.append({control, QString::fromUtf8(chinese), QString::fromUtf8(english)});
    };
    add("label_52", "力反馈滤波", "OverallFilter");
    add("toolButton_3", "对中", "Center");
    add("label_17", "方向盘角度", "Angle");
    add("labelJump_8", "游戏力调整", "GAME FORCE");
    add("label_20", "游戏恒力", "ConstantForce");
    add("label_19", "游戏周期力", "PeriodForce");
    add("tbt_readdata", "读取参数", "Upload");
    add("tbt_savedata", "保存参数", "Save");
    add("toolButton_5", "参数另存为", "SaveAs");
    add("tBtn_ReadFile", "读取文件", "ReadFile");
    add("labelJump_4", "机械设置", "MECHANICAL SETTING");
    add("label_18", "力反馈大小", "TotalForce");
    add("label_3", "回盘速度", "WheelSpeed");
    add("label", "机械回中", "WheelSpring");
    add("label_2", "机械阻尼", "WheelDamper");
    add("label_4", "机械摩擦", "WheelFriction");
    add("labelJump_6", "游戏效果", "GAME EFFECT");
    add("label_5", "游戏回中", "GameSpring");
    add("label_6", "游戏阻尼", "GameDamper");
    add("label_7", "游戏惯量", "GameInertia");
    add("label_8", "游戏摩擦", "GameFriction");
    // The left bar's buttons, once on each page; the caption sits under the
    // button's picture.
    for (const char *button : {"ValueSet", "ValueSet_3", "ValueSet_2"})
        add(button, "\n\n\n参数设置", "\n\n\nSetting");
    for (const char *button : {"toolButton_4", "toolButton_9", "toolButton_7"})
        add(button, "\n\n\n外设校准", "\n\n\nCalibration");
    // Same English caption as the first loop, but a different Chinese one, so the two button sets
    // differ only in Chinese.
    for (const char *button : {"toolButton_6", "toolButton_10", "toolButton_8"})
        add(button, "\n\n\n电机设置", "\n\n\nSetting");
    add("LB_filterDamping", "滤波阻尼", "Filter Damping");
    add("LB_filterFrequency", "滤波频率", "Filter Frequency");
    // Six controls per caption in this and the next two loops; a name listed twice would give that
    // control two entries, applied in table order.
    for (const char *caption : {"label_37", "label_40", "label_44", "label_45", "label_43", "label_55"})
        add(caption, "方向", "Dir");
    for (const char *caption : {"label_38", "label_41", "label_92", "label_91", "label_97", "label_93"})
        add(caption, "下限", "Down");
    for (const char *caption : {"label_39", "label_42", "label_95", "label_98", "label_94", "label_96"})
        add(caption, "上限", "Up");
    add("labelJump_12", "系统状态", "SYSTEM STATE");
    add("labelJump_11", "软件信息", "SOFTWARE MESSAGR");
    add("label_12", "正常", "Normal");
    add("label_23", "系统过流", "OverCur");
    add("label_24", "硬件错误", "TestCur");
    add("label_26", "系统读取", "ROMErr");
    add("label_25", "系统过压", "OverVol");
    add("label_27", "角度超限", "OutOfAng");
    add("label_29", "系统缺项", "LosingPhase");
    add("label_30", "系统超速", "OverSpeed");
    add("label_31", "未找零点", "AssErr");
    add("label_9", "游戏版本", "GameVersion");
    add("lb_software", "软件版本号", "SoftwareVersion");
    add("label_10", "公司名称", "Company");
    add("label_11", "联系方式", "Contact");
    add("label_32", "供电电压", "Voltage");
    add("label_35", "电机响应速度", "Motor Speed");
    add("label_36", "游戏模式", "Game Model");
    add("label_46", "中英文切换", "Language");
    add("label_15", "Korvane 运动科技有限公司", "Korvane Motion Technology Co., Ltd.");
    return t;
}

} // namespace

const QVector<ControlText> &controlTexts()
{
    // A function-local static is initialised once, even with concurrent first calls, and every
    // caller shares the same table afterwards.
    static const QVector<ControlText> table = buildTable();
    return table;
}

QStringList motorSpeedItems(Language language)
{
    // Any value other than Chinese gets the English list. Both lists hold five items in the same
    // order, because the item index is what counts, not the text.
    if (language == Chinese)
        return {QStringLiteral("超柔"), QStringLiteral("柔性"), QStringLiteral("正常"),
                QStringLiteral("快速"), QStringLiteral("超快")};
    return {QStringLiteral("Super Soft"), QStringLiteral("Soft"), QStringLiteral("Normal"),
            QStringLiteral("Hard"), QStringLiteral("Super Hard")};
}

QStringList gameModeItems(Language language)
{
    // Two items each; again anything but Chinese falls to English.
    if (language == Chinese)
        return {QStringLiteral("赛车模式"), QStringLiteral("F1模式")};
    return {QStringLiteral("RacingMode"), QStringLiteral("F1Mode")};
}

} // namespace language
