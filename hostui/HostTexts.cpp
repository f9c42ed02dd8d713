/*
 * Keeps the dialog texts as one constant row per language and fills in the ones that carry
 * conversions. kTexts is indexed by the language number, so its rows must stay in the order 0, 1,
 * 2. Rows are filled by position, not by name: a string added, removed or moved needs the same
 * change in the struct and in all three rows, or the texts after it land in the wrong fields. The
 * conversions must also agree between rows, because callers pass the same arguments whatever the
 * language.
 */
#include "hostui/HostTexts.h"

#include <cstdarg>
#include <cstdio>

namespace {

// clang-format off
const HostTexts kTexts[] = {
    {
        "是", "否", "好", "取消", "關閉", "上一頁", "下一頁",
        "要離開遊戲嗎？",
        "已暫停——點一下繼續",
        "廣告", "（此處為廣告的示意畫面）", "%d 秒後回到遊戲",
        "影片廣告", "看完影片就能領取升級禮物", "%d 秒後領取禮物",
        "分享遊戲", "把 Orbling 分享給朋友，就能領取升級禮物", "分享",
        "商店", "測試商店：不會真的付款", "%d 金幣", "價格：%s", "購買", "模擬付款失敗",
        "付款沒有成功，金幣沒有變動。", "已購買「%s」，謝謝！",
        "一小把金幣", "一袋金幣", "一大袋金幣", "一箱金幣",
        "恢復購買", "金幣包買了就會用掉，沒有可以恢復的購買。", "這台電腦上共買過 %d 個金幣包。",
        "登入", "以本機玩家「%s」登入，記錄成就與排行榜？", "登入", "已登出。成就不再記錄。",
        "請先登入，才能查看成就與排行榜。",
        "成就", "尚未達成", "達成成就：%s", "達成於 %s", "%d / %d",
        "排行榜", "最高等級 %d", "達成於 %s", "還沒有記錄。升級之後就會出現在這裡。",
        "兌換碼", "請輸入六個字元的兌換碼", "兌換", "兌換成功：獲得 %d 金幣", "兌換失敗：兌換碼無效或已使用過",
        "分享畫面", "畫面已存成：", "開啟圖片", "找不到畫面檔案。",
        "更多遊戲", "目前還沒有其他遊戲可以介紹。",
        "存檔", "無法讀取你的存檔。存檔已原樣保留，本次遊戲不會存檔。",
        "Orbling：能量用完了", "你的外星寶寶沒有能量了，回來補充吧！",
    },
    {
        "是", "否", "好", "取消", "关闭", "上一页", "下一页",
        "要离开游戏吗？",
        "已暂停——点一下继续",
        "广告", "（此处为广告的示意画面）", "%d 秒后回到游戏",
        "视频广告", "看完视频就能领取升级礼物", "%d 秒后领取礼物",
        "分享游戏", "把 Orbling 分享给朋友，就能领取升级礼物", "分享",
        "商店", "测试商店：不会真的付款", "%d 金币", "价格：%s", "购买", "模拟付款失败",
        "付款没有成功，金币没有变动。", "已购买“%s”，谢谢！",
        "一小把金币", "一袋金币", "一大袋金币", "一箱金币",
        "恢复购买", "金币包买了就会用掉，没有可以恢复的购买。", "这台电脑上共买过 %d 个金币包。",
        "登录", "以本机玩家“%s”登录，记录成就与排行榜？", "登录", "已退出登录。成就不再记录。",
        "请先登录，才能查看成就与排行榜。",
        "成就", "尚未达成", "达成成就：%s", "达成于 %s", "%d / %d",
        "排行榜", "最高等级 %d", "达成于 %s", "还没有记录。升级之后就会出现在这里。",
        "兑换码", "请输入六个字符的兑换码", "兑换", "兑换成功：获得 %d 金币", "兑换失败：兑换码无效或已使用过",
        "分享画面", "画面已保存为：", "打开图片", "找不到画面文件。",
        "更多游戏", "目前还没有其他游戏可以介绍。",
        "存档", "无法读取你的存档。存档已原样保留，本次游戏不会存档。",
        "Orbling：能量用完了", "你的外星宝宝没有能量了，回来补充吧！",
    },
    {
        "Yes", "No", "OK", "Cancel", "Close", "Previous", "Next",
        "Leave the game?",
        "Paused \u2014 click to go on",
        "Advertisement", "(a stand-in for a real advertisement)", "Back to the game in %d s",
        "Video advertisement", "Watch the video to claim your level-up gift", "Gift in %d s",
        "Share the game", "Tell a friend about Orbling to claim your level-up gift", "Share",
        "Store", "Sandbox store: no money is charged", "%d coins", "Price: %s", "Buy", "Fail the payment",
        "The payment did not go through; your coins are unchanged.", "You bought \u201c%s\u201d. Thank you!",
        "Handful of coins", "Pouch of coins", "Bag of coins", "Chest of coins",
        "Restore purchases", "Coin packs are used up when bought: there is nothing to restore.",
        "Coin packs bought on this computer: %d.",
        "Sign in", "Sign in as the local player \u201c%s\u201d to keep achievements and the leaderboard?",
        "Sign in", "Signed out. Achievements are no longer kept.",
        "Sign in first to see achievements and the leaderboard.",
        "Achievements", "Not yet earned", "Achievement earned: %s", "Earned %s", "%d / %d",
        "Leaderboard", "Best level %d", "Reached %s", "No score yet. Level up and it shows here.",
        "Gift code", "Type your six-character gift code", "Redeem", "Accepted: %d coins",
        "Refused: the code is not valid or was already used",
        "Share", "Your screenshot is saved as:", "Open the picture", "The screenshot file is missing.",
        "More games", "There are no other games to show here yet.",
        "Save file", "Your save file cannot be read. It is kept as it is, and this session will not save.",
        "Orbling: out of energy", "Your aliens have run out of energy. Come back and top it up!",
    },
};
// clang-format on

}  // namespace

// Maps -1 or 3 to 2. HostUi also uses the result as an index into an achievement's names and
// howTo, so widening the range here means widening those as well.
int HostTexts::normalise(int language) { return language >= 0 && language <= 2 ? language : 2; }

// The row is static data, so the reference and the pointers in it stay valid after the language
// changes; an open countdown goes on using the text it started with.
const HostTexts& HostTexts::forLanguage(int language) { return kTexts[normalise(language)]; }

// The compiler can check arguments against a literal format only. For a format taken from kTexts
// the caller must match the conversions itself, and pass a std::string as c_str().
std::string formatText(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    // Writes at most 511 bytes and the terminator; a longer result is cut there.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}
