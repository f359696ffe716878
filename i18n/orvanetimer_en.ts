<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>Agenda</name>
    <message>
        <source>Dorrik 이동: %1 → %2</source>
        <translation>Dorrik moves: %1 → %2</translation>
    </message>
    <message>
        <source>요일 변경</source>
        <translation>Weekday changes</translation>
    </message>
    <message>
        <source>Dorrik 이동</source>
        <translation>Dorrik moves</translation>
    </message>
    <message>
        <source>문게이트 닫힘</source>
        <translation>Moongate closes</translation>
    </message>
    <message>
        <source>변신 시간</source>
        <translation>Transformation</translation>
    </message>
    <message>
        <source>문게이트 열림</source>
        <translation>Moongate opens</translation>
    </message>
    <message>
        <source>아르바이트 종료</source>
        <translation>Part-time job ends</translation>
    </message>
    <message>
        <source>아르바이트 시작</source>
        <translation>Part-time job starts</translation>
    </message>
    <message>
        <source>요일 변경: %1</source>
        <translation>Weekday changes: %1</translation>
    </message>
    <message>
        <source>문게이트 닫힘: %1</source>
        <translation>Moongate closes: %1</translation>
    </message>
    <message>
        <source>문게이트 열림: %1</source>
        <translation>Moongate opens: %1</translation>
    </message>
    <message>
        <source>%1 아르바이트 종료</source>
        <translation>%1 job ends</translation>
    </message>
    <message>
        <source>%1 아르바이트 시작</source>
        <translation>%1 job starts</translation>
    </message>
    <message>
        <source>선택한 아르바이트</source>
        <translation>Chosen part-time job</translation>
    </message>
    <message>
        <source>Orvane 일정표</source>
        <translation>Orvane agenda</translation>
    </message>
</context>
<context>
    <name>AgendaModel</name>
    <message>
        <source>현실 시간</source>
        <translation>Real time</translation>
    </message>
    <message>
        <source>남은 시간</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>일정</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>%1 후</source>
        <translation>in %1</translation>
    </message>
    <message>
        <source>%1 (선택)</source>
        <translation>%1 (chosen)</translation>
    </message>
    <message>
        <source>%1 (선택한 아르바이트)</source>
        <translation>%1 (chosen part-time job)</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>프로그램이 있는 폴더나 작업 폴더의 이름에 제어 문자(줄바꿈, 탭 등)가 있어 자동 실행 항목을 만들 수 없습니다.
이름을 바꾼 폴더에서 타이머를 실행한 뒤 다시 켜 주세요.</source>
        <translation>The name of the program&apos;s folder or of the working folder holds a control character (a line break, a tab, ...), so no start-up entry can be made.
Rename the folder, start the timer from it and turn this on again.</translation>
    </message>
    <message>
        <source>컴퓨터 시작 시 실행</source>
        <translation>Start with the computer</translation>
    </message>
    <message>
        <source>오류</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>컴퓨터 시작 시 실행을 켤 수 없습니다.</source>
        <translation>Could not turn on starting with the computer.</translation>
    </message>
    <message>
        <source>컴퓨터 시작 시 실행을 끌 수 없습니다.</source>
        <translation>Could not turn off starting with the computer.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>일정이 없습니다.
</source>
        <translation>No events.
</translation>
    </message>
    <message>
        <source>타이머 창이 읽는 Sequence.lua(작업 폴더부터
찾습니다)로 앞으로의 일정(문게이트 열림과 닫힘,
변신 시간, 아르바이트 시작과 종료, Dorrik 이동,
요일 변경)을 출력하고 끝납니다. 창을 열지 않고
아무 파일도 쓰지 않습니다.</source>
        <translation>Prints the coming events (moongate opening and
closing, transformation, part-time job start and end,
Dorrik&apos;s moves, weekday changes) from the Sequence.lua
the timer window reads (looked for from the working
folder first), then exits. Opens no window and writes
no file.</translation>
    </message>
    <message>
        <source>앞으로 N시간 (%1~%2, 기본 %3).</source>
        <translation>The next N hours (%1-%2, default %3).</translation>
    </message>
    <message>
        <source>출력 형식: %1 (기본 text). ics 는 iCalendar
달력 파일입니다. text 는 이름 속의 제어 문자를
\x1b 처럼 적습니다.</source>
        <translation>Output format: %1 (default text). ics is an
iCalendar file. text writes control characters in
names as \x1b and the like.</translation>
    </message>
    <message>
        <source>이 시각(&quot;YYYY-MM-DD HH:MM:SS&quot;, 이 컴퓨터의
시간대)부터 계산합니다 (%1년부터 %2년까지).
기본은 지금.</source>
        <translation>Counts from this time (&quot;YYYY-MM-DD HH:MM:SS&quot;, in
this computer&apos;s time zone; years %1 to %2).
Default: now.</translation>
    </message>
    <message>
        <source>ics 의 알림: 일정 M분 전 (%1~%2, 기본 %3,
%1 은 알림 없음).</source>
        <translation>Reminder in ics: M minutes before each event
(%1 to %2, default %3; %1 means no reminder).</translation>
    </message>
    <message>
        <source>쉼표로 나눈 이 종류만 (chosen-job 은 선택한
아르바이트만):
%1</source>
        <translation>Only these kinds, separated by commas
(chosen-job: only the chosen part-time job):
%1</translation>
    </message>
    <message>
        <source>N번째(%1부터) 아르바이트를 선택한 것으로 표시합니다.
기본은 타이머에서 고른 아르바이트.</source>
        <translation>Marks the Nth part-time job (counting from %1) as
chosen. Default: the job chosen in the timer.</translation>
    </message>
    <message>
        <source>설정 파일의 원격 알림 주소마다 시험 알림을 보내고,
어떻게 되었는지 한 줄씩 출력하고 끝납니다. 모두
받으면 0, 하나라도 못 받았거나 주소가 없으면 1.</source>
        <translation>Sends a test notice to every remote notice address
in the settings file, prints one line on each, then
exits: 0 when all received it, 1 when any did not
or there is no address.</translation>
    </message>
    <message>
        <source>판 번호를 출력하고 끝납니다.</source>
        <translation>Prints the version and exits.</translation>
    </message>
    <message>
        <source>이 도움말을 출력하고 끝납니다.</source>
        <translation>Prints this help and exits.</translation>
    </message>
    <message>
        <source>사용법: </source>
        <translation>Usage:  </translation>
    </message>
    <message>
        <source>%1부터 %2까지의 정수</source>
        <translation>a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>%1 이상의 정수</source>
        <translation>a whole number of at least %1</translation>
    </message>
    <message>
        <source>%1 의 값은 %2입니다: %3</source>
        <translation>The value of %1 is %2: %3</translation>
    </message>
    <message>
        <source>알 수 없는 옵션입니다: %1 (빼기 두 개: %2)</source>
        <translation>Unknown option: %1 (with two dashes: %2)</translation>
    </message>
    <message>
        <source>알 수 없는 옵션입니다: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>%1 뒤에 값이 필요합니다.</source>
        <translation>%1 needs a value.</translation>
    </message>
    <message>
        <source>%1 에는 값을 주지 않습니다.</source>
        <translation>%1 takes no value.</translation>
    </message>
    <message>
        <source>%1 의 값은 &quot;YYYY-MM-DD HH:MM:SS&quot; 형식입니다: %2</source>
        <translation>The value of %1 has the form &quot;YYYY-MM-DD HH:MM:SS&quot;: %2</translation>
    </message>
    <message>
        <source>%1 의 값은 %2년부터 %3년까지의 시각입니다: %4</source>
        <translation>The value of %1 is a time in the years %2 to %3: %4</translation>
    </message>
    <message>
        <source>이 시간대에 없는 시각입니다: %1</source>
        <translation>This time does not exist in this time zone: %1</translation>
    </message>
    <message>
        <source>알 수 없는 인자입니다: %1</source>
        <translation>Unknown argument: %1</translation>
    </message>
    <message>
        <source>%1 는 %2 와 함께 씁니다.</source>
        <translation>%1 can only be used with %2.</translation>
    </message>
    <message>
        <source>옵션을 두 번 주었습니다: %1</source>
        <translation>Option given twice: %1</translation>
    </message>
    <message>
        <source>%1 의 값은 %2 중 하나입니다: %3</source>
        <translation>The value of %1 is one of %2: %3</translation>
    </message>
    <message>
        <source>%1 에 모르는 종류가 있습니다: %2</source>
        <translation>Unknown kind in %1: %2</translation>
    </message>
    <message>
        <source>옵션 없이 시작하면 타이머 창을 엽니다. 이미 열려 있으면 그 창을 앞으로
가져옵니다.
</source>
        <translation>Started without options, it opens the timer window, or brings it to the front
when it is already open.
</translation>
    </message>
    <message>
        <source>옵션:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Qt 의 옵션(-platform, -style 등)은 타이머 창에 그대로 전해집니다.
종료 코드: 0 성공, 1 데이터 파일 오류(창을 열 때도), 2 잘못된 인자.
--agenda 는 웹 시간 보정을 적용하지 않습니다: 이 컴퓨터의 시계를 따릅니다.
</source>
        <translation>Qt&apos;s options (-platform, -style, ...) are passed on to the timer window.
Exit codes: 0 success, 1 data file error (also when opening the window),
2 wrong arguments.
--agenda applies no web time correction: it follows this computer&apos;s clock.
</translation>
    </message>
    <message>
        <source>자세한 설명은 OrvaneTimer --help 로 볼 수 있습니다.
</source>
        <translation>OrvaneTimer --help tells more.
</translation>
    </message>
    <message>
        <source>%1에 원격 알림 주소가 없습니다. 알림 설정의 &apos;원격 알림&apos;에서 주소를 넣어 주세요.
</source>
        <translation>%1 holds no remote notice address. Enter one under &apos;Remote notices&apos; in Notice settings.
</translation>
    </message>
    <message numerus="yes">
        <source>Orvane 일정표: %1부터 %n시간
</source>
        <translation>
            <numerusform>Orvane agenda: %n hour from %1
</numerusform>
            <numerusform>Orvane agenda: %n hours from %1
</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (선택)</source>
        <translation>%1 (chosen)</translation>
    </message>
    <message>
        <source>%1  Velde %2  %3 후  %4</source>
        <translation>%1  Velde %2  in %3  %4</translation>
    </message>
</context>
<context>
    <name>Forecast</name>
    <message>
        <source>7일 안에 없음</source>
        <translation>none within 7 days</translation>
    </message>
    <message>
        <source>7일 넘게 계속</source>
        <translation>lasting over 7 days</translation>
    </message>
    <message>
        <source>맑음</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>흐림</source>
        <translation>Cloudy</translation>
    </message>
    <message>
        <source>비옴</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>천둥</source>
        <translation>Thunder</translation>
    </message>
    <message>
        <source>현재 날씨: %1 (7일 안에 변화 없음)</source>
        <translation>Weather now: %1 (no change within 7 days)</translation>
    </message>
    <message>
        <source>현재 날씨: %1 (%2 후 %3)</source>
        <translation>Weather now: %1 (%3 in %2)</translation>
    </message>
    <message>
        <source>비올 날짜: %1</source>
        <translation>Next rain: %1</translation>
    </message>
    <message>
        <source>천둥 예정: %1</source>
        <translation>Next thunder: %1</translation>
    </message>
</context>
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
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>%1 단축키 지우기</source>
        <translation>Clear the %1 hotkey</translation>
    </message>
</context>
<context>
    <name>Jobs</name>
    <message>
        <source>진행 중 (%1 후 종료)</source>
        <translation>Running (ends in %1)</translation>
    </message>
    <message>
        <source>대기 중 (%1 후 시작)</source>
        <translation>Waiting (starts in %1)</translation>
    </message>
</context>
<context>
    <name>NoticeCenter</name>
    <message>
        <source>소리 모듈이 응답하지 않아 이번 실행 동안 알림음과 읽어 주기를 끕니다.</source>
        <translation>The sound module does not respond: chimes and read-aloud are off until the timer restarts.</translation>
    </message>
    <message>
        <source>음성 엔진이 응답하지 않아 이번 실행 동안 알림을 읽어 주지 않습니다.</source>
        <translation>The speech engine does not respond: notices are not read aloud until the timer restarts.</translation>
    </message>
    <message>
        <source>소리 장치가 응답하지 않아 이번 실행 동안 알림음을 울리지 않습니다.</source>
        <translation>The sound device does not respond: no chimes until the timer restarts.</translation>
    </message>
    <message>
        <source>Orvane 타이머</source>
        <translation>Orvane Timer</translation>
    </message>
    <message>
        <source>알림 창은 그대로 나타납니다.</source>
        <translation>Notice pop-ups still appear.</translation>
    </message>
    <message>
        <source>알림을 이렇게 들려 드립니다.</source>
        <translation>This is how notices will sound.</translation>
    </message>
    <message>
        <source>다음 알림 (%1 후): %2</source>
        <translation>Next notice (in %1): %2</translation>
    </message>
</context>
<context>
    <name>NoticeSettingsWindow</name>
    <message>
        <source>알림 설정</source>
        <translation>Notice settings</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>소리와 음성</source>
        <translation>Sound and voice</translation>
    </message>
    <message>
        <source>알림음 울리기</source>
        <translation>Play a chime</translation>
    </message>
    <message>
        <source>알림음 크기</source>
        <translation>Chime volume</translation>
    </message>
    <message>
        <source>알림 읽어 주기</source>
        <translation>Read notices aloud</translation>
    </message>
    <message>
        <source>읽어 주는 목소리 크기</source>
        <translation>Voice volume</translation>
    </message>
    <message>
        <source>들어 보기</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>고른 알림음과 목소리를 지금 들려 줍니다.</source>
        <translation>Plays the chosen chime and voice now.</translation>
    </message>
    <message>
        <source>소리 모듈이 설치되어 있지 않아 알림음과 읽어 주기가 들리지 않습니다. orvane-timer-sound 패키지를 설치해 주세요.</source>
        <translation>The sound module is not installed, so chimes and read-aloud stay silent. Please install the orvane-timer-sound package.</translation>
    </message>
    <message>
        <source>화면 전체를 독점하는 게임 위에는 알림 창이 보이지 않을 수 있으니, 그럴 때는 알림음과 읽어 주기를 켜 두세요.</source>
        <translation>Pop-ups may not show over a game that takes the whole screen for itself; keep the chime and read-aloud on for such games.</translation>
    </message>
    <message>
        <source>크기</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>분 전</source>
        <translation> min before</translation>
    </message>
    <message>
        <source>추가 알림</source>
        <translation>More notices</translation>
    </message>
    <message>
        <source>아르바이트는 타이머 창에서 고른 것을 알립니다.</source>
        <translation>Job notices are for the job chosen in the timer window.</translation>
    </message>
    <message>
        <source>날씨 알림</source>
        <translation>Weather notices</translation>
    </message>
    <message>
        <source>지역</source>
        <translation>Regions</translation>
    </message>
    <message>
        <source>비</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>천둥</source>
        <translation>Thunder</translation>
    </message>
    <message>
        <source>맑음</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>날씨가 바뀌기 몇 분 전</source>
        <translation>Minutes before the weather changes</translation>
    </message>
    <message>
        <source>날씨</source>
        <translation>Weather</translation>
    </message>
    <message>
        <source>시작</source>
        <translation>Starts</translation>
    </message>
    <message>
        <source>원격 알림</source>
        <translation>Remote notices</translation>
    </message>
    <message>
        <source>Discord 웹훅 주소</source>
        <translation>Discord webhook address</translation>
    </message>
    <message>
        <source>ntfy 주제 주소</source>
        <translation>ntfy topic address</translation>
    </message>
    <message>
        <source>https://ntfy.sh/내-주제</source>
        <translation>https://ntfy.sh/my-topic</translation>
    </message>
    <message>
        <source>웹훅 주소</source>
        <translation>Webhook address</translation>
    </message>
    <message>
        <source>기본 알림</source>
        <translation>Standard notices</translation>
    </message>
    <message>
        <source>보내 보기</source>
        <translation>Send a test</translation>
    </message>
    <message>
        <source>적어 둔 주소마다 시험 알림을 지금 보냅니다.</source>
        <translation>Sends a test notice to every address entered, now.</translation>
    </message>
    <message>
        <source>Discord 웹훅</source>
        <translation>Discord webhook</translation>
    </message>
    <message>
        <source>ntfy 주제</source>
        <translation>ntfy topic</translation>
    </message>
    <message>
        <source>웹훅</source>
        <translation>Webhook</translation>
    </message>
    <message>
        <source>보낼 알림</source>
        <translation>Notices to send</translation>
    </message>
    <message>
        <source>보내는 중…</source>
        <translation>Sending…</translation>
    </message>
    <message>
        <source>보낼 주소가 없습니다.</source>
        <translation>No address to send to.</translation>
    </message>
    <message>
        <source>%1 몇 분 전</source>
        <translation>%1, minutes before</translation>
    </message>
    <message>
        <source>(현실 시간)</source>
        <translation>(real time)</translation>
    </message>
    <message>
        <source>추가 알림의 분은 현실 시간입니다. 늘 나오는 &quot;변신시간 30분 전&quot;과 &quot;10분 전&quot; 알림의 분은 Velde 시간입니다(Velde 1분은 현실 1.5초).</source>
        <translation>The minutes of these notices are real minutes. The minutes of the standard &quot;Transformation in 30 minutes&quot; and &quot;in 10 minutes&quot; notices are Velde minutes (one Velde minute is 1.5 real seconds).</translation>
    </message>
</context>
<context>
    <name>Notices</name>
    <message>
        <source>문게이트가 열립니다 (%1).</source>
        <translation>The moongate opens (%1).</translation>
    </message>
    <message>
        <source>문게이트가 닫힙니다 (%1).</source>
        <translation>The moongate closes (%1).</translation>
    </message>
    <message>
        <source>Dorrik이 이동합니다 (%1 → %2).</source>
        <translation>Dorrik moves (%1 → %2).</translation>
    </message>
    <message>
        <source>변신시간 30분 전입니다.</source>
        <translation>Transformation in 30 minutes.</translation>
    </message>
    <message>
        <source>변신시간 10분 전입니다.</source>
        <translation>Transformation in 10 minutes.</translation>
    </message>
    <message>
        <source>아르바이트 시작</source>
        <translation>Part-time job starts</translation>
    </message>
    <message>
        <source>문게이트 열림</source>
        <translation>Moongate opens</translation>
    </message>
    <message>
        <source>문게이트 닫힘</source>
        <translation>Moongate closes</translation>
    </message>
    <message>
        <source>Dorrik 이동</source>
        <translation>Dorrik moves</translation>
    </message>
    <message>
        <source>%1 아르바이트가 시작되었습니다.</source>
        <translation>The %1 job has started.</translation>
    </message>
    <message>
        <source>%1: %2부터 비가 옵니다.</source>
        <translation>%1: rain from %2.</translation>
    </message>
    <message>
        <source>%1: %2부터 천둥이 칩니다.</source>
        <translation>%1: thunder from %2.</translation>
    </message>
    <message>
        <source>%1: %2부터 날씨가 맑아집니다.</source>
        <translation>%1: clearing up from %2.</translation>
    </message>
    <message numerus="yes">
        <source>%1 아르바이트 시작 현실 시간 %n분 전입니다.</source>
        <translation>
            <numerusform>%1 starts in %n real minute.</numerusform>
            <numerusform>%1 starts in %n real minutes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>문게이트 열림 현실 시간 %n분 전입니다 (%1).</source>
        <translation>
            <numerusform>Moongate opens in %n real minute (%1).</numerusform>
            <numerusform>Moongate opens in %n real minutes (%1).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>문게이트 닫힘 현실 시간 %n분 전입니다 (%1).</source>
        <translation>
            <numerusform>Moongate closes in %n real minute (%1).</numerusform>
            <numerusform>Moongate closes in %n real minutes (%1).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Dorrik 이동 현실 시간 %n분 전입니다 (%1 → %2).</source>
        <translation>
            <numerusform>Dorrik moves in %n real minute (%1 → %2).</numerusform>
            <numerusform>Dorrik moves in %n real minutes (%1 → %2).</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PlannerWindow</name>
    <message>
        <source>6시간</source>
        <translation>6 hours</translation>
    </message>
    <message>
        <source>12시간</source>
        <translation>12 hours</translation>
    </message>
    <message>
        <source>24시간</source>
        <translation>24 hours</translation>
    </message>
    <message>
        <source>3일</source>
        <translation>3 days</translation>
    </message>
    <message>
        <source>7일</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>알림 없음</source>
        <translation>No reminder</translation>
    </message>
    <message>
        <source>정각에 알림</source>
        <translation>Reminder at the time</translation>
    </message>
    <message>
        <source>5분 전 알림</source>
        <translation>Reminder 5 minutes before</translation>
    </message>
    <message>
        <source>10분 전 알림</source>
        <translation>Reminder 10 minutes before</translation>
    </message>
    <message>
        <source>30분 전 알림</source>
        <translation>Reminder 30 minutes before</translation>
    </message>
    <message>
        <source>1시간 전 알림</source>
        <translation>Reminder 1 hour before</translation>
    </message>
    <message>
        <source>맑음</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>흐림</source>
        <translation>Cloudy</translation>
    </message>
    <message>
        <source>비옴</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>천둥</source>
        <translation>Thunder</translation>
    </message>
    <message>
        <source>비 또는 천둥</source>
        <translation>Rain or thunder</translation>
    </message>
    <message>
        <source>지금</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>일정표</source>
        <translation>Planner</translation>
    </message>
    <message>
        <source>일정</source>
        <translation>Agenda</translation>
    </message>
    <message>
        <source>날씨 타임라인</source>
        <translation>Weather timeline</translation>
    </message>
    <message>
        <source>일정 기간</source>
        <translation>Agenda span</translation>
    </message>
    <message>
        <source>문게이트</source>
        <translation>Moongate</translation>
    </message>
    <message>
        <source>변신</source>
        <translation>Transformation</translation>
    </message>
    <message>
        <source>아르바이트</source>
        <translation>Part-time job</translation>
    </message>
    <message>
        <source>선택한 것만</source>
        <translation>Chosen only</translation>
    </message>
    <message>
        <source>Dorrik</source>
        <translation>Dorrik</translation>
    </message>
    <message>
        <source>요일</source>
        <translation>Weekday</translation>
    </message>
    <message>
        <source>기간:</source>
        <translation>Span:</translation>
    </message>
    <message>
        <source>일정 목록</source>
        <translation>Agenda list</translation>
    </message>
    <message>
        <source>000:00:00 후</source>
        <translation>in 000:00:00</translation>
    </message>
    <message>
        <source>내보낼 기간</source>
        <translation>Span to export</translation>
    </message>
    <message>
        <source>선택한 아르바이트 시작 알림</source>
        <translation>Reminder for the chosen job&apos;s start</translation>
    </message>
    <message>
        <source>달력 파일로 내보내기(&amp;E)...</source>
        <translation>&amp;Export to calendar file...</translation>
    </message>
    <message>
        <source>내보낼 기간:</source>
        <translation>Export span:</translation>
    </message>
    <message>
        <source>타임라인 기간</source>
        <translation>Timeline span</translation>
    </message>
    <message>
        <source>지역별 날씨 타임라인</source>
        <translation>Weather timeline by region</translation>
    </message>
    <message>
        <source>찾을 지역</source>
        <translation>Region to search</translation>
    </message>
    <message>
        <source>찾을 날씨</source>
        <translation>Weather to search for</translation>
    </message>
    <message>
        <source>최소 길이 (20분 칸)</source>
        <translation>Shortest length (20-minute slots)</translation>
    </message>
    <message numerus="yes">
        <source>칸 (20분) 이상</source>
        <translation>
            <numerusform> slot (20 min) or more</numerusform>
            <numerusform> slots (20 min) or more</numerusform>
        </translation>
    </message>
    <message>
        <source>다음 때 찾기(&amp;F)</source>
        <translation>&amp;Find next time</translation>
    </message>
    <message>
        <source>지역에</source>
        <translation>has</translation>
    </message>
    <message>
        <source>날씨가</source>
        <translation>for</translation>
    </message>
    <message>
        <source>이 기간에 일정이 없습니다.</source>
        <translation>No events in this span.</translation>
    </message>
    <message>
        <source>달력 파일로 내보내기</source>
        <translation>Export to calendar file</translation>
    </message>
    <message>
        <source>오류</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>달력 파일을 저장하지 못했습니다.
%1
%2</source>
        <translation>Could not save the calendar file.
%1
%2</translation>
    </message>
    <message numerus="yes">
        <source>%n일</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n시간</source>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n분</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 후</source>
        <translation>in %1</translation>
    </message>
    <message>
        <source>%1 (지금)</source>
        <translation>%1 (now)</translation>
    </message>
    <message numerus="yes">
        <source>%1 %2: 7일 안에 %n칸 이상 이어지는 때가 없습니다.</source>
        <translation>
            <numerusform>%1 %2: no stretch of %n slot or more within 7 days.</numerusform>
            <numerusform>%1 %2: no stretch of %n slots or more within 7 days.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2: 지금 (%3부터 %4까지)</source>
        <translation>%1 %2: now (from %3 to %4)</translation>
    </message>
    <message>
        <source>%1 %2: 지금 (%3부터 7일 넘게)</source>
        <translation>%1 %2: now (from %3, for over 7 days)</translation>
    </message>
    <message>
        <source>%1 %2: %3부터 %4까지, %5</source>
        <translation>%1 %2: from %3 to %4, %5</translation>
    </message>
    <message>
        <source>%1 %2: %3부터 7일 넘게, %4</source>
        <translation>%1 %2: from %3 for over 7 days, %4</translation>
    </message>
    <message numerus="yes">
        <source>%n개 일정, %1부터 %2까지</source>
        <translation>
            <numerusform>%n event, from %1 to %2</numerusform>
            <numerusform>%n events, from %1 to %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>일정 %n개를 달력 파일에 저장했습니다: %1</source>
        <translation>
            <numerusform>Saved %n event to the calendar file: %1</numerusform>
            <numerusform>Saved %n events to the calendar file: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RemoteNotices</name>
    <message>
        <source>%1 서버가 다른 곳으로 넘기려 해서 보내지 않았습니다.</source>
        <translation>Not sent: the %1 server tried to redirect it elsewhere.</translation>
    </message>
    <message>
        <source>%1 서버에 보냈습니다.</source>
        <translation>Sent to the %1 server.</translation>
    </message>
    <message>
        <source>%1 서버가 잠시 뒤에 보내 달라고 답했습니다 (HTTP 429).</source>
        <translation>The %1 server asked to send again later (HTTP 429).</translation>
    </message>
    <message>
        <source>%1 서버에 문제가 있습니다 (HTTP %2).</source>
        <translation>The %1 server has a problem (HTTP %2).</translation>
    </message>
    <message>
        <source>%1 서버가 받지 않았습니다 (HTTP %2). 주소를 확인해 주세요.</source>
        <translation>The %1 server refused it (HTTP %2). Please check the address.</translation>
    </message>
    <message>
        <source>%1 서버를 찾을 수 없습니다.</source>
        <translation>The %1 server cannot be found.</translation>
    </message>
    <message>
        <source>%1 서버가 %2초 안에 답하지 않았습니다.</source>
        <translation>The %1 server did not answer within %2 seconds.</translation>
    </message>
    <message>
        <source>%1 서버에 연결할 수 없습니다.</source>
        <translation>Cannot connect to the %1 server.</translation>
    </message>
    <message>
        <source>%1 서버와 안전하게 연결할 수 없습니다.</source>
        <translation>Cannot connect securely to the %1 server.</translation>
    </message>
    <message>
        <source>%1 서버에 보내지 못했습니다 (%2).</source>
        <translation>Could not send to the %1 server (%2).</translation>
    </message>
    <message>
        <source>웹훅</source>
        <translation>webhook</translation>
    </message>
    <message>
        <source>Orvane 타이머의 원격 알림을 시험합니다.</source>
        <translation>Testing Orvane Timer&apos;s remote notices.</translation>
    </message>
    <message>
        <source>주소를 알아볼 수 없습니다. https://로 시작하는 주소를 넣어 주세요.</source>
        <translation>This address cannot be read. Please enter an address starting with https://.</translation>
    </message>
    <message>
        <source>http:// 주소는 이 컴퓨터(127.0.0.1, localhost)에만 쓸 수 있습니다. https:// 주소를 넣어 주세요.</source>
        <translation>http:// addresses work only for this computer (127.0.0.1, localhost). Please enter an https:// address.</translation>
    </message>
    <message>
        <source>https:// 주소만 쓸 수 있습니다.</source>
        <translation>Only https:// addresses can be used.</translation>
    </message>
    <message>
        <source>Orvane 타이머</source>
        <translation>Orvane Timer</translation>
    </message>
</context>
<context>
    <name>Rotations</name>
    <message>
        <source>%1 - 대기 (%2 후 열림)</source>
        <translation>%1 - waiting (opens in %2)</translation>
    </message>
    <message>
        <source>%1 - 열림 (%2 후 닫힘)</source>
        <translation>%1 - open (closes in %2)</translation>
    </message>
    <message>
        <source>%1 - %2 후 이동</source>
        <translation>%1 - moves in %2</translation>
    </message>
</context>
<context>
    <name>SequenceFile</name>
    <message>
        <source>%1번째 줄 %2번째 칸: %3
그 자리나 그 앞의 태그가 닫혔는지, 따옴표가 빠지지 않았는지 확인하세요.</source>
        <translation>Line %1, column %2: %3
Check that the tags there or before it are closed and that no quotation mark is missing.</translation>
    </message>
    <message>
        <source>%1: 목록이 너무 큽니다.</source>
        <translation>%1: the list is too long.</translation>
    </message>
    <message>
        <source>%1의 %2</source>
        <translation>%2 of %1</translation>
    </message>
    <message>
        <source>arbeitSequence의 %1</source>
        <translation>%1 of arbeitSequence</translation>
    </message>
    <message>
        <source>%1: 표가 아니라 %2입니다.
일자리는 { n = &quot;빵집&quot;, s = &quot;09:00&quot;, e = &quot;15:00&quot; }처럼 적으세요.</source>
        <translation>%1: a %2, not a table.
Write each job like { n = &quot;Bakery&quot;, s = &quot;09:00&quot;, e = &quot;15:00&quot; }.</translation>
    </message>
    <message>
        <source>arbeitSequence: 목록이 너무 큽니다.</source>
        <translation>arbeitSequence: the list is too long.</translation>
    </message>
    <message>
        <source>%1의 이름(n)</source>
        <translation>the name (n) of %1</translation>
    </message>
    <message>
        <source>시작(s)</source>
        <translation>start (s)</translation>
    </message>
    <message>
        <source>끝(e)</source>
        <translation>end (e)</translation>
    </message>
    <message>
        <source>%1의 %2 = &quot;%3&quot;: 시간으로 읽을 수 없습니다.
벨데 시각 &quot;HH:MM&quot;(00:00~23:59)이나 벨데 하루의 현실 초(0~2159)로 적으세요. 예: s = &quot;09:00&quot;</source>
        <translation>%2 = &quot;%3&quot; of %1 cannot be read as a time.
Write a Velde time &quot;HH:MM&quot; (00:00-23:59) or real seconds into the Velde day (0-2159). Example: s = &quot;09:00&quot;</translation>
    </message>
    <message>
        <source>%1을 읽다가 오류가 났습니다: %2</source>
        <translation>Reading %1 failed: %2</translation>
    </message>
    <message>
        <source>파일이 없습니다. 찾아본 곳: %1</source>
        <translation>The file does not exist. Looked in: %1</translation>
    </message>
    <message>
        <source>보통 파일이 아닙니다: %1</source>
        <translation>Not a regular file: %1</translation>
    </message>
    <message>
        <source>파일이 너무 큽니다: %1 (일정 파일은 %2 KB까지 읽습니다).</source>
        <translation>The file is too large: %1 (schedule files are read up to %2 KB).</translation>
    </message>
    <message>
        <source>파일을 읽을 수 없습니다: %1 (%2)</source>
        <translation>The file cannot be read: %1 (%2)</translation>
    </message>
    <message>
        <source>파일이 UTF-16(유니코드)으로 저장되어 있습니다.
메모장의 &apos;다른 이름으로 저장&apos;에서 인코딩을 UTF-8로 골라 저장하세요.</source>
        <translation>The file is saved as UTF-16 (Unicode).
In Notepad&apos;s &apos;Save as&apos;, choose the encoding UTF-8 and save it.</translation>
    </message>
    <message>
        <source>컴파일된 Lua 파일은 읽지 않습니다. 글자로 된 Lua 파일을 쓰세요.</source>
        <translation>Compiled Lua files are not read. Use a Lua file in plain text.</translation>
    </message>
    <message>
        <source>파일이 너무 큽니다 (일정 파일은 %1 KB까지 읽습니다).</source>
        <translation>The file is too large (schedule files are read up to %1 KB).</translation>
    </message>
    <message>
        <source>파일을 읽는 데 메모리가 너무 많이 듭니다.</source>
        <translation>Reading the file takes too much memory.</translation>
    </message>
    <message>
        <source>파일을 실행하는 데 메모리가 너무 많이 듭니다 (%1 MB까지 씁니다).</source>
        <translation>Running the file takes too much memory (up to %1 MB is allowed).</translation>
    </message>
    <message>
        <source>encoding을 읽을 수 없습니다.</source>
        <translation>The encoding cannot be read.</translation>
    </message>
    <message>
        <source>메모리가 모자라 파일을 읽을 수 없습니다.</source>
        <translation>Not enough memory to read the file.</translation>
    </message>
    <message>
        <source>파일이 UTF-8로 저장되어 있다면 encoding = &quot;UTF-8&quot;로 바꾸세요.</source>
        <translation>If the file is saved as UTF-8, change it to encoding = &quot;UTF-8&quot;.</translation>
    </message>
    <message>
        <source>파일이 CP949(EUC-KR)로 저장되어 있다면 encoding = &quot;CP949&quot;로 바꾸세요.</source>
        <translation>If the file is saved as CP949 (EUC-KR), change it to encoding = &quot;CP949&quot;.</translation>
    </message>
    <message>
        <source>파일을 저장한 인코딩을 encoding에 적으세요. 예: encoding = &quot;CP949&quot;</source>
        <translation>Write the encoding the file is saved in as encoding. Example: encoding = &quot;CP949&quot;</translation>
    </message>
    <message>
        <source>%1번째 줄</source>
        <translation>Line %1</translation>
    </message>
    <message>
        <source>값이 없음(nil)</source>
        <translation>no value (nil)</translation>
    </message>
    <message>
        <source>참/거짓 값</source>
        <translation>true/false value</translation>
    </message>
    <message>
        <source>숫자</source>
        <translation>number</translation>
    </message>
    <message>
        <source>글자</source>
        <translation>text</translation>
    </message>
    <message>
        <source>표</source>
        <translation>table</translation>
    </message>
    <message>
        <source>함수</source>
        <translation>function</translation>
    </message>
    <message>
        <source>목록이 아닌 값</source>
        <translation>value that is not a list</translation>
    </message>
    <message>
        <source>%1번째 항목</source>
        <translation>entry %1</translation>
    </message>
    <message>
        <source>실행이 끝나지 않습니다. 끝나지 않는 반복(while, for)이 있는지 확인하세요.</source>
        <translation>Running it never ends. Check for an endless loop (while, for).</translation>
    </message>
    <message>
        <source>파일</source>
        <translation>The file</translation>
    </message>
    <message>
        <source>%1을 실행하다 오류가 났습니다.</source>
        <translation>Running %1 failed.</translation>
    </message>
    <message>
        <source>%1에 문법 오류가 있습니다.</source>
        <translation>%1 has a syntax error.</translation>
    </message>
    <message>
        <source>이 파일에서는 print 같은 함수를 쓸 수 없습니다. 값과 표만 적으세요.</source>
        <translation>Functions such as print cannot be used in this file. Write only values and tables.</translation>
    </message>
    <message>
        <source>따옴표(&quot;)로 연 글자가 같은 줄에서 닫히지 않았습니다.</source>
        <translation>A text opened with a quotation mark (&quot;) is not closed on the same line.</translation>
    </message>
    <message>
        <source>파일 끝</source>
        <translation>the end of the file</translation>
    </message>
    <message>
        <source>이 줄이나 바로 앞 줄 끝에 쉼표(,)가 빠졌는지 확인하세요.</source>
        <translation>Check for a missing comma (,) at the end of this line or the line before.</translation>
    </message>
    <message>
        <source>%1 바로 앞에 쉼표(,)가 빠졌는지 확인하세요.</source>
        <translation>Check for a missing comma (,) just before %1.</translation>
    </message>
    <message>
        <source>encoding이 없습니다. 파일 첫머리에 encoding = &quot;UTF-8&quot;처럼 파일을 저장한 인코딩을 적으세요.</source>
        <translation>No encoding. At the top of the file, write the encoding it is saved in, like encoding = &quot;UTF-8&quot;.</translation>
    </message>
    <message>
        <source>encoding이 글자가 아니라 %1입니다. 예: encoding = &quot;UTF-8&quot;</source>
        <translation>The encoding is a %1, not a text. Example: encoding = &quot;UTF-8&quot;</translation>
    </message>
    <message>
        <source>encoding = &quot;%1&quot;은 알 수 없는 인코딩입니다.
파일을 저장한 인코딩을 적으세요. 예: &quot;UTF-8&quot;, &quot;CP949&quot;, &quot;EUC-KR&quot;</source>
        <translation>encoding = &quot;%1&quot; is an unknown encoding.
Write the encoding the file is saved in. Examples: &quot;UTF-8&quot;, &quot;CP949&quot;, &quot;EUC-KR&quot;</translation>
    </message>
    <message>
        <source>%1의 글자가 encoding = &quot;%2&quot;에 맞지 않습니다.
파일이 UTF-8로 저장되어 있습니다. encoding = &quot;UTF-8&quot;로 바꾸세요.</source>
        <translation>The text of %1 does not match encoding = &quot;%2&quot;.
The file is saved as UTF-8. Change it to encoding = &quot;UTF-8&quot;.</translation>
    </message>
    <message>
        <source>%1의 글자가 encoding = &quot;%2&quot;에 맞지 않습니다.
%3</source>
        <translation>The text of %1 does not match encoding = &quot;%2&quot;.
%3</translation>
    </message>
    <message>
        <source>%1을 읽을 수 없습니다.</source>
        <translation>%1 cannot be read.</translation>
    </message>
    <message>
        <source>%1 목록이 없습니다.</source>
        <translation>There is no %1 list.</translation>
    </message>
    <message>
        <source>%1: 목록(표)이 아니라 %2입니다. 예: %1 = { &quot;첫째&quot;, &quot;둘째&quot; }</source>
        <translation>%1: a %2, not a list (table). Example: %1 = { &quot;first&quot;, &quot;second&quot; }</translation>
    </message>
    <message>
        <source>%1: 목록이 비어 있습니다. 항목이 하나 이상 있어야 합니다.</source>
        <translation>%1: the list is empty. It needs at least one entry.</translation>
    </message>
    <message>
        <source>설정파일[Sequence.lua]이 잘못 되었습니다.
프로그램을 실행 할 수 없습니다.</source>
        <translation>The schedule file [Sequence.lua] is invalid.
The program cannot run.</translation>
    </message>
    <message>
        <source>설정파일[Sequence.lua]에서 encoding를 찾을 수 없거나 올바르지 않습니다.</source>
        <translation>The schedule file [Sequence.lua] has no valid encoding.</translation>
    </message>
    <message>
        <source>설정파일[Sequence.lua]의 내용이 누락 되었습니다.
프로그램을 실행 할 수 없습니다.</source>
        <translation>Content is missing from the schedule file [Sequence.lua].
The program cannot run.</translation>
    </message>
    <message>
        <source>찾아본 폴더:
%1</source>
        <translation>Folders searched:
%1</translation>
    </message>
    <message>
        <source>%1 %2번째 줄에서 연 괄호 &apos;%3&apos;가 닫히지 않았을 수도 있습니다.</source>
        <translation>%1 The bracket &apos;%3&apos; opened on line %2 may not be closed.</translation>
    </message>
    <message>
        <source>%1 목록이 없습니다.
비슷한 이름이 있습니다: %2. 철자를 확인하세요.</source>
        <translation>There is no %1 list.
A similar name exists: %2. Check the spelling.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>이미 실행 중인 타이머가 응답하지 않습니다.
그래도 새로 실행하시겠습니까?</source>
        <translation>The timer that is already running does not respond.
Start a new one anyway?</translation>
    </message>
    <message>
        <source>응답하지 않는 타이머의 프로세스 번호: %1
새로 실행하면 그 타이머가 다시 움직일 때 타이머가 두 개 뜰 수 있습니다.</source>
        <translation>Process number of the timer that does not respond: %1
If you start a new one, two timers may show once that one moves again.</translation>
    </message>
</context>
<context>
    <name>TimerApp</name>
    <message>
        <source>단축키 설정...</source>
        <translation>Hotkey settings...</translation>
    </message>
    <message>
        <source>시스템</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Orvane 타이머</source>
        <translation>Orvane Timer</translation>
    </message>
    <message>
        <source>언어 설정은 다음에 시작할 때부터 적용됩니다.</source>
        <translation>The language takes effect the next time the timer starts.</translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>닫기(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>WeatherWidget</name>
    <message>
        <source>지역별 날씨</source>
        <translation>Weather by region</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Orvane 타이머 v%1</source>
        <translation>Orvane Timer v%1</translation>
    </message>
    <message>
        <source>오류</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>날씨파일[weathercommon.xml]이 없습니다.
프로그램을 실행 할 수 없습니다.</source>
        <translation>The weather file [weathercommon.xml] is missing.
The program cannot run.</translation>
    </message>
    <message>
        <source>이 프로그램은 팬 사이트 &apos;벨데 여행자 수첩&apos;(velde-notes.example)의 정보를 바탕으로 만들었습니다.</source>
        <translation>This program is built on information from the fan site &apos;Velde Traveller&apos;s Notebook&apos; (velde-notes.example).</translation>
    </message>
    <message>
        <source>Velde시간:</source>
        <translation>Velde time:</translation>
    </message>
    <message>
        <source>문게이트:</source>
        <translation>Moongate:</translation>
    </message>
    <message>
        <source>아르바이트:</source>
        <translation>Part-time job:</translation>
    </message>
    <message>
        <source>날씨:</source>
        <translation>Weather:</translation>
    </message>
    <message>
        <source>요일효과:</source>
        <translation>Weekday effect:</translation>
    </message>
    <message>
        <source>어드밴스드 아이템:</source>
        <translation>Advanced item:</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Velde시간</source>
        <translation>Velde time</translation>
    </message>
    <message>
        <source>현실시간</source>
        <translation>Real time</translation>
    </message>
    <message>
        <source>문게이트</source>
        <translation>Moongate</translation>
    </message>
    <message>
        <source>다음 문게이트</source>
        <translation>Next moongates</translation>
    </message>
    <message>
        <source>아르바이트</source>
        <translation>Part-time job</translation>
    </message>
    <message>
        <source>날씨</source>
        <translation>Weather</translation>
    </message>
    <message>
        <source>요일효과</source>
        <translation>Weekday effect</translation>
    </message>
    <message>
        <source>요일효과 내용</source>
        <translation>Weekday effect details</translation>
    </message>
    <message>
        <source>어드밴스드 아이템</source>
        <translation>Advanced item</translation>
    </message>
    <message>
        <source>Dorrik 다음 위치</source>
        <translation>Dorrik&apos;s next place</translation>
    </message>
    <message>
        <source>Dorrik 그다음 위치</source>
        <translation>Dorrik&apos;s place after that</translation>
    </message>
    <message>
        <source>아르바이트 선택</source>
        <translation>Choose a part-time job</translation>
    </message>
    <message>
        <source>날씨 지역 선택</source>
        <translation>Choose a weather region</translation>
    </message>
    <message>
        <source>현실시간:</source>
        <translation>Real time:</translation>
    </message>
    <message>
        <source>Velde시각 09:00 ~ 11:00, 15:00 ~ 17:00, 19:00 ~ 21:00</source>
        <translation>Velde 09:00-11:00, 15:00-17:00, 19:00-21:00</translation>
    </message>
    <message>
        <source>위치: %1</source>
        <translation>At: %1</translation>
    </message>
    <message>
        <source>다음 알림</source>
        <translation>Next notice</translation>
    </message>
    <message>
        <source>항상 위</source>
        <translation>Always on top</translation>
    </message>
    <message>
        <source>창 불투명도</source>
        <translation>Window opacity</translation>
    </message>
    <message>
        <source>날씨파일[weathercommon.xml]에 오류가 있습니다.
오류 앞까지 읽은 내용과 기본 날씨로 시작합니다.</source>
        <translation>The weather file [weathercommon.xml] has an error.
Starting with what was read before the error and the default weather.</translation>
    </message>
    <message>
        <source>데이터를 다시 읽었습니다.</source>
        <translation>Data reloaded.</translation>
    </message>
    <message>
        <source>Sequence.lua와 weathercommon.xml의 내용을 씁니다.</source>
        <translation>Now using Sequence.lua and weathercommon.xml as they are.</translation>
    </message>
    <message>
        <source>설정파일[Sequence.lua]을 다시 읽지 못했습니다.
고칠 때까지 이전 일정을 그대로 씁니다.</source>
        <translation>The schedule file [Sequence.lua] could not be reloaded.
The previous schedule stays in use until it is fixed.</translation>
    </message>
    <message>
        <source>Sequence.lua를 다시 읽었습니다.</source>
        <translation>Sequence.lua reloaded.</translation>
    </message>
    <message>
        <source>날씨파일[weathercommon.xml]을 다시 읽지 못했습니다.
고칠 때까지 이전 날씨를 그대로 씁니다.</source>
        <translation>The weather file [weathercommon.xml] could not be reloaded.
The previous weather stays in use until it is fixed.</translation>
    </message>
    <message>
        <source>weathercommon.xml을 다시 읽었습니다.</source>
        <translation>weathercommon.xml reloaded.</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>타이머 보이기(&amp;S)</source>
        <translation>&amp;Show timer</translation>
    </message>
    <message>
        <source>투명 윈도우(&amp;T)</source>
        <translation>Click-&amp;through window</translation>
    </message>
    <message>
        <source>정보 보이기(&amp;W)</source>
        <translation>Show &amp;information</translation>
    </message>
    <message>
        <source>왼쪽 정렬</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>오른쪽 정렬</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>종료(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>작게 보기</source>
        <translation>Compact view</translation>
    </message>
    <message>
        <source>날씨 윈도우</source>
        <translation>Weather window</translation>
    </message>
    <message>
        <source>일정표(&amp;P)</source>
        <translation>&amp;Planner</translation>
    </message>
    <message>
        <source>데이터 다시 읽기</source>
        <translation>Reload data</translation>
    </message>
    <message>
        <source>알림 설정(&amp;N)...</source>
        <translation>&amp;Notice settings...</translation>
    </message>
    <message>
        <source>투명 윈도우를 켰습니다. 마우스 동작이 창을 지나갑니다.</source>
        <translation>Click-through is on: the mouse goes through the window.</translation>
    </message>
    <message>
        <source>투명 윈도우를 껐습니다. 창을 다시 클릭할 수 있습니다.</source>
        <translation>Click-through is off: the window can be clicked again.</translation>
    </message>
    <message>
        <source>마우스 동작을 무시하는 투명 윈도우 모드로 실행합니다.
트레이 메뉴에서 &apos;투명 윈도우&apos; 항목을 다시 선택 하시면 해제됩니다.</source>
        <translation>The window now lets the mouse through (click-through mode).
Choose &apos;Click-through window&apos; in the tray menu again to turn it off.</translation>
    </message>
    <message>
        <source>업데이트 확인</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>프로그램을 종료 하시겠습니까?</source>
        <translation>Exit the program?</translation>
    </message>
    <message>
        <source>프로그램을 종료 하시겠습니까?
아니오를 하시면 트레이 아이콘으로 최소화 됩니다.</source>
        <translation>Exit the program?
Choose No to minimize it to the tray icon.</translation>
    </message>
    <message>
        <source>Orvane 타이머</source>
        <translation>Orvane Timer</translation>
    </message>
    <message>
        <source>트레이 아이콘으로 실행 중입니다.
아이콘을 더블클릭 하여 창을 다시 보일 수 있습니다.
우클릭 하시면 메뉴 항목이 불러집니다.</source>
        <translation>Running as a tray icon.
Double-click the icon to show the window again.
Right-click it for the menu.</translation>
    </message>
    <message>
        <source>트레이 아이콘으로 실행 중입니다.
아이콘을 클릭 하여 창을 다시 보일 수 있습니다.
우클릭 하시면 메뉴 항목이 불러집니다.</source>
        <translation>Running as a tray icon.
Click the icon to show the window again.
Right-click it for the menu.</translation>
    </message>
</context>
</TS>
