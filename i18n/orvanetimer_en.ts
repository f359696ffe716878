<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>HotkeySettingsWindow</name>
    <message>
        <source>단축키</source>
        <translation>Hotkeys</translation>
    </message>
    <message>
        <source>게임이 전체 화면이어도 이 키로 타이머를 부를 수 있습니다.</source>
        <translation>These keys reach the timer even while the game runs full screen.</translation>
    </message>
    <message>
        <source>이 데스크톱에서는 단축키를 쓸 수 없습니다.</source>
        <translation>This desktop offers no global hotkeys.</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>사용 중</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>다른 프로그램이 이미 쓰고 있습니다</source>
        <translation>Already used by another program</translation>
    </message>
    <message>
        <source>이 키는 단축키로 쓸 수 없습니다</source>
        <translation>This key cannot be a hotkey</translation>
    </message>
    <message>
        <source>이 데스크톱에서는 쓸 수 없습니다</source>
        <translation>Not available on this desktop</translation>
    </message>
    <message>
        <source>Ctrl, Alt 또는 Windows 키와 함께 눌러 주세요</source>
        <translation>Press it together with Ctrl, Alt or the Windows key</translation>
    </message>
    <message>
        <source>타이머 보이기/숨기기</source>
        <translation>Show or hide the timer</translation>
    </message>
    <message>
        <source>클릭 통과 켜기/끄기</source>
        <translation>Click-through on or off</translation>
    </message>
    <message>
        <source>플래너 열기</source>
        <translation>Open the planner</translation>
    </message>
    <message>
        <source>다음 일정 알려 주기</source>
        <translation>Say the next event</translation>
    </message>
</context>
</TS>
