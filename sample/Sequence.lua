-- Orvane Timer 일정 데이터 파일 (Sequence.lua)
-- Schedule data for Orvane Timer.
--
-- 타이머는 실행한 폴더(작업 폴더)에서 이 파일을 읽습니다. weathercommon.xml과 같은 폴더에 두고,
-- 그 폴더에서 타이머를 실행하세요.
-- The timer reads this file from the folder it is started in (its working directory), next to
-- weathercommon.xml.
--
-- 형식 / Format
--  Lua 5.1 문법으로 값과 표(table)만 적습니다. 라이브러리 함수(print 등)는 쓸 수 없습니다.
--  Lua 5.1 syntax, values and tables only: no library functions (print, string.*, ...).
--    encoding = "UTF-8"                  -- 이 파일을 저장한 인코딩 / the file's encoding
--    moongateSequence = { "가", "나" }   -- 글자 목록: 항목 사이에 쉼표 / a list: commas between
--    arbeitSequence = {                  -- 일자리 목록: 항목마다 표 하나 / one table per job
--        { n = "빵집", s = "09:00", e = "15:00" },  -- 벨데 시각 "HH:MM" / Velde time
--        { n = "여관", s = 1620, e = 2115 },        -- 또는 현실 초 / or real seconds
--    }
--  아래 일곱 목록은 모두 하나 이상의 항목이 있어야 하고, 적힌 순서대로 쓰입니다.
--  Every one of the seven lists below needs at least one entry; lists are used in the order
--  written. The file may be at most 64 KB.
--
-- 벨데 시간 / Velde time
--  벨데의 하루는 현실 시간 2160초(36분)입니다. 벨데 1분은 현실 1.5초입니다.
--  One Velde day lasts 2160 real seconds (36 minutes); one Velde minute is 1.5 real seconds.
--  일자리의 시작(s)과 끝(e)은 벨데 시각 "HH:MM"(00:00 ~ 23:59, 따옴표 안에 두 자리씩)으로
--  적으면 됩니다. 현실 초(0 ~ 2159)로 적어도 됩니다. 벨데 hh:mm이 시작되는 현실 초는
--  (hh*60 + mm) * 3 / 2 를 올림한 값입니다.
--  A job's start (s) and end (e) are a Velde time "HH:MM" (00:00 to 23:59, quoted, two digits
--  each) or real seconds of the Velde day (0 to 2159). Velde hh:mm begins at real second
--  (hh*60 + mm) * 3 / 2, rounded up.
--    예 / e.g.  "06:00" = 540,  "06:01" = 542,  "09:00" = 810,  "18:00" = 1620,  "23:59" = 2159
--
-- 고친 내용 확인하기 / Checking an edit
--  타이머가 켜져 있으면 이 파일을 저장하는 순간 다시 읽어 1~2초 안에 화면에 나옵니다
--  (트레이 메뉴의 "데이터 다시 읽기"로도 읽을 수 있습니다). 잘못 고쳤으면 타이머가 몇 번째 줄의
--  무엇이 문제인지 알려 주고, 고칠 때까지 이전 일정을 그대로 씁니다.
--  While the timer runs, saving this file reloads it within a second or two (or choose
--  "데이터 다시 읽기" in the tray menu). A broken edit is reported with its line and what is
--  wrong, and the timer keeps the schedule it had until the file is fixed.

-- 아래 글자들의 인코딩. 이 파일을 다른 인코딩(EUC-KR, CP949)으로 저장했다면 여기도 바꾸세요.
-- 저장한 인코딩과 다르면 타이머가 맞지 않는 줄을 알려 줍니다.
-- The encoding of the texts below; change it too if you save this file as EUC-KR or CP949.
-- Text that does not match it is refused with its line.
encoding = "UTF-8"

-- 티브라 순환 목록. 지금은 화면에 나오지 않지만 비워 둘 수 없습니다.
-- The Tivra rotation. No row shows it yet, but it must not be empty.
tivraSequence = {
    "물안개 제단",
    "잿빛 항구 등대",
    "서리봉우리 동굴",
    "별빛평원 돌기둥",
}

-- 문게이트 행선지. 벨데 하루마다 하나씩 다음 곳으로 넘어갑니다.
-- 문은 벨데 18:04에 열리고 다음 날 06:04에 닫히며, 닫힐 때 다음 행선지로 바뀝니다.
-- Moongate destinations, one per Velde day in this order. The gate opens at Velde 18:04 and
-- closes at 06:04 the next morning, when it moves on to the next destination.
moongateSequence = {
    "은빛호수",
    "바람언덕",
    "달무리숲",
    "잿빛항구",
    "서리봉우리",
    "붉은모래사막",
    "안개늪",
    "별빛평원",
    "청동요새",
}

-- 아르바이트. n = 이름, s = 시작, e = 끝 (벨데 시각 "HH:MM" 또는 현실 초, 위의 설명 참고).
-- 시작 시각에 알림이 뜨고, 그다음부터 끝 시각까지 "진행 중"으로 보입니다.
-- Part-time jobs: n = name, s = start, e = end (a Velde time "HH:MM" or real seconds, see
-- above). A notice pops up at the start, and the job shows as running from then to its end.
arbeitSequence = {
    { n = "방앗간", s = "06:30", e = "10:30" },
    { n = "양치기", s = "06:00", e = "12:00" },
    { n = "도서관", s = "08:00", e = "14:00" },
    { n = "빵집", s = "09:00", e = "15:00" },
    { n = "옷가게", s = "10:00", e = "16:00" },
    { n = "대장간", s = "12:00", e = "18:00" },
    { n = "약초상점", s = "13:00", e = "19:00" },
    { n = "여관", s = 1620, e = 2115 },   -- 18:00 ~ 23:30, 현실 초로 / in real seconds
}

-- 요일 효과. 세 목록 모두 일요일부터 토요일까지 일곱 줄씩 적습니다.
-- Weekday effects. Each of the three lists has seven entries, Sunday first.

-- 효과 이름 / Name of the day's effect
weekdayEffectsName = {
    "달의 축복",     -- 일 / Sunday
    "대장장이의 날", -- 월 / Monday
    "전사의 날",     -- 화 / Tuesday
    "마법사의 날",   -- 수 / Wednesday
    "농부의 날",     -- 목 / Thursday
    "상인의 날",     -- 금 / Friday
    "모험가의 날",   -- 토 / Saturday
}

-- 효과 내용 / What the effect does
weekdayEffectsContent = {
    "던전 보상 경험치가 조금 늘어납니다.",
    "장비 수리 비용이 줄어듭니다.",
    "근접 공격 수련 효율이 오릅니다.",
    "마법 수련 효율이 오르고 마나가 빨리 회복됩니다.",
    "채집할 때 얻는 양이 늘어납니다.",
    "상점에 물건을 팔 때 값을 더 받습니다.",
    "탐험 보상 상자에서 물건이 더 나옵니다.",
}

-- 그날의 어드밴스드 아이템 / The day's advanced item
weekdayEffectsAdvance = {
    "달빛 정령석",
    "담금질한 강철 주괴",
    "전사의 문장",
    "푸른 마력 결정",
    "황금 씨앗 주머니",
    "상인의 저울",
    "낡은 보물 지도",
}

-- 떠돌이 상인 도릭이 머무는 곳. 벨데 자정(현실 36분마다)에 다음 곳으로 옮깁니다.
-- Where the travelling merchant Dorrik stands; he moves on at every Velde midnight.
dorrikSequence = {
    "바람언덕 풍차 앞",
    "잿빛항구 부두",
    "은빛호수 나루터",
    "서리봉우리 산장",
    "붉은모래사막 오아시스",
    "달무리숲 입구",
}
