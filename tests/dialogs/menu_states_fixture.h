#pragma once

// The state of every menu entry as the program showed it before its commands were gathered into one registry:
// situation, the menu and submenus, the command, "on" or "off" and whether it is checked. The build installs the
// manual and its topic index beside the program (the test's program too), so Help offers them.
constexpr const char* kRecordedMenuStates = R"(
none	&File	57600	on
none	&File	57601	on
none	&File	6479	on
none	&File	6486	on
none	&File	57616	off
none	&File	57665	on
none	&View	6537	on
none	&View	59393	off
none	&Help	6567	on
none	&Help	57666	on
none	&Help	6577	on
none	&Help	6572	on
none	&Help	6573	on
none	&Help	6574	on
none	&Help	6575	on
none	&Help	6576	off
none	&Help	57664	on
caret	&File	57600	on
caret	&File	57601	on
caret	&File	6479	on
caret	&File	6486	on
caret	&File	57602	on
caret	&File	57603	off
caret	&File	57604	on
caret	&File	6480	off
caret	&File	6485	on
caret	&File	6483	on
caret	&File	6482	off
caret	&File	6484	on
caret	&File	6481	off
caret	&File	57605	on
caret	&File	57609	on
caret	&File	57607	on
caret	&File	6487	on
caret	&File	57616	on
caret	&File	57665	on
caret	&Edit	57643	off
caret	&Edit	57635	off
caret	&Edit	57634	off
caret	&Edit	6494	off
caret	&Edit	57637	off
caret	&Edit	57639	off
caret	&Edit	6492	off
caret	&Edit	6493	on
caret	&Edit	6491	on
caret	&Edit	57636	on
caret	&Edit	57641	on
caret	&Edit	6541	on
caret	&Edit	6542	on
caret	&Edit	6544	off
caret	&Edit	6545	off
caret	&Edit	6543	on
caret	&Insert	6495	on
caret	&Insert	6499	on
caret	&Insert	6500	on
caret	&Insert	6501	on
caret	&Insert	6502	on
caret	&Insert	6503	on
caret	&Insert	6609	on
caret	&Insert	6610	on
caret	&Insert	6611	on
caret	&Insert	6612	on
caret	&Insert > &Objects	6504	on
caret	&Insert > &Objects	6505	on
caret	&Insert > &Objects	6506	on
caret	&Insert > &Objects	6507	on
caret	&Insert > &Objects	6508	on
caret	&Insert > &Objects	6509	on
caret	&Insert > &Objects	6510	on
caret	&Insert > &Objects	6511	on
caret	&Insert > &Objects	6512	on
caret	&Insert > &Objects	6513	on
caret	&Insert > &Objects	6514	on
caret	&Insert > &Objects	6515	on
caret	&Insert > &Objects	6516	on
caret	&Insert > Fi&elds	6519	on
caret	&Insert > Fi&elds	6518	on
caret	&Insert > Fi&elds	6527	on
caret	&Insert > Fi&elds	6520	on
caret	&Insert > Fi&elds	6521	on
caret	&Insert > Fi&elds	6522	on
caret	&Insert > Fi&elds	6523	on
caret	&Insert > Fi&elds	6524	on
caret	&Insert > Fi&elds	6525	on
caret	&Insert > Fi&elds	6526	off
caret	&Insert > Fi&elds	6528	on
caret	&Insert > &Table	6584	on
caret	&Insert > &Table	6585	on
caret	&Insert > &Table	6586	on
caret	&Insert > &Table	6587	on
caret	&Insert > &Table	6588	on
caret	&Insert > &Table	6589	on
caret	&Insert > &Table	6590	on
caret	&View	6529	on
caret	&View	6530	on
caret	&View	6531	on checked
caret	&View	6532	on checked
caret	&View	6533	on checked
caret	&View	6534	on checked
caret	&View	6535	on
caret	&View	6536	on
caret	&View	6537	on
caret	&View > S&ymbol Panels	6613	on
caret	&View > S&ymbol Panels	6614	on
caret	&View > S&ymbol Panels	6615	on
caret	&View > S&ymbol Panels	6616	on
caret	&View > S&ymbol Panels	6617	on
caret	&View > S&ymbol Panels	6618	on
caret	&View > S&ymbol Panels	6619	on
caret	&View > S&ymbol Panels	6620	on
caret	&View > S&ymbol Panels	6629	on
caret	&View > S&ymbol Panels	6631	on
caret	&View > S&ymbol Panels	6633	on
caret	&View	59393	off
caret	F&ormat	6546	on
caret	F&ormat	6548	on
caret	F&ormat	6547	on
caret	&Tools	6550	on
caret	&Tools	6551	on
caret	&Tools	6552	on
caret	&Tools	6553	off
caret	&Tools	6554	on
caret	&Tools	6557	on
caret	&Tools	6558	on
caret	T&ypeset	6561	on
caret	T&ypeset	6562	on
caret	T&ypeset	6563	on
caret	T&ypeset	6564	on
caret	T&ypeset	6559	on
caret	T&ypeset	6560	on
caret	T&ypeset	6558	on
caret	&Window	57650	on
caret	&Window	57651	on
caret	&Window	65280	on checked
caret	&Compute	7018	on
caret	&Compute	7019	on
caret	&Compute	7020	on
caret	&Compute	7021	on
caret	&Compute	7022	on
caret	&Compute > S&olve	7023	on
caret	&Compute > S&olve	7024	on
caret	&Compute > &Polynomials	7071	on
caret	&Compute > &Polynomials	7067	on
caret	&Compute > &Polynomials	7068	on
caret	&Compute > C&alculus	7011	on
caret	&Compute > C&alculus	7005	on
caret	&Compute > C&alculus	7003	on
caret	&Compute > C&alculus	7028	on
caret	&Compute > &Matrices	7001	on
caret	&Compute > &Matrices	7002	on
caret	&Compute > &Matrices	7052	on
caret	&Compute > &Matrices	7053	on
caret	&Compute > &Matrices	7103	on
caret	&Compute > &Matrices	7066	on
caret	&Compute > S&tatistics	7034	on
caret	&Compute > S&tatistics	7035	on
caret	&Compute > S&tatistics	7040	on
caret	&Compute > S&tatistics	7041	on
caret	&Compute > S&tatistics	7013	on
caret	&Compute > S&tatistics	7014	on
caret	&Compute > S&tatistics	7015	on
caret	&Compute > S&tatistics	7016	on
caret	&Compute > Plot &2D	7078	on
caret	&Compute > Plot &3D	7084	on
caret	&Compute > &Definitions	7042	on
caret	&Compute > &Definitions	7043	on
caret	&Compute > &Definitions	7007	on
caret	&Compute > &Definitions	7008	on
caret	&Compute	7000	on
caret	&Help	6567	on
caret	&Help	57666	on
caret	&Help	6577	on
caret	&Help	6572	on
caret	&Help	6573	on
caret	&Help	6574	on
caret	&Help	6575	on
caret	&Help	6576	off
caret	&Help	57664	on
selection	&File	57600	on
selection	&File	57601	on
selection	&File	6479	on
selection	&File	6486	on
selection	&File	57602	on
selection	&File	57603	off
selection	&File	57604	on
selection	&File	6480	off
selection	&File	6485	on
selection	&File	6483	on
selection	&File	6482	on
selection	&File	6484	on
selection	&File	6481	on
selection	&File	57605	on
selection	&File	57609	on
selection	&File	57607	on
selection	&File	6487	on
selection	&File	57616	on
selection	&File	57665	on
selection	&Edit	57643	off
selection	&Edit	57635	on
selection	&Edit	57634	on
selection	&Edit	6494	on
selection	&Edit	57637	off
selection	&Edit	57639	off
selection	&Edit	6492	on
selection	&Edit	6493	on
selection	&Edit	6491	off
selection	&Edit	57636	on
selection	&Edit	57641	on
selection	&Edit	6541	on
selection	&Edit	6542	on
selection	&Edit	6544	off
selection	&Edit	6545	off
selection	&Edit	6543	on
selection	&Insert	6495	on
selection	&Insert	6499	on
selection	&Insert	6500	on
selection	&Insert	6501	on
selection	&Insert	6502	on
selection	&Insert	6503	on
selection	&Insert	6609	on
selection	&Insert	6610	on
selection	&Insert	6611	on
selection	&Insert	6612	on
selection	&Insert > &Objects	6504	on
selection	&Insert > &Objects	6505	on
selection	&Insert > &Objects	6506	on
selection	&Insert > &Objects	6507	on
selection	&Insert > &Objects	6508	on
selection	&Insert > &Objects	6509	on
selection	&Insert > &Objects	6510	on
selection	&Insert > &Objects	6511	on
selection	&Insert > &Objects	6512	on
selection	&Insert > &Objects	6513	on
selection	&Insert > &Objects	6514	on
selection	&Insert > &Objects	6515	on
selection	&Insert > &Objects	6516	on
selection	&Insert > Fi&elds	6519	on
selection	&Insert > Fi&elds	6518	on
selection	&Insert > Fi&elds	6527	on
selection	&Insert > Fi&elds	6520	on
selection	&Insert > Fi&elds	6521	on
selection	&Insert > Fi&elds	6522	on
selection	&Insert > Fi&elds	6523	on
selection	&Insert > Fi&elds	6524	on
selection	&Insert > Fi&elds	6525	on
selection	&Insert > Fi&elds	6526	off
selection	&Insert > Fi&elds	6528	on
selection	&Insert > &Table	6584	on
selection	&Insert > &Table	6585	on
selection	&Insert > &Table	6586	on
selection	&Insert > &Table	6587	on
selection	&Insert > &Table	6588	on
selection	&Insert > &Table	6589	on
selection	&Insert > &Table	6590	on
selection	&View	6529	on
selection	&View	6530	on
selection	&View	6531	on checked
selection	&View	6532	on checked
selection	&View	6533	on checked
selection	&View	6534	on checked
selection	&View	6535	on
selection	&View	6536	on
selection	&View	6537	on
selection	&View > S&ymbol Panels	6613	on
selection	&View > S&ymbol Panels	6614	on
selection	&View > S&ymbol Panels	6615	on
selection	&View > S&ymbol Panels	6616	on
selection	&View > S&ymbol Panels	6617	on
selection	&View > S&ymbol Panels	6618	on
selection	&View > S&ymbol Panels	6619	on
selection	&View > S&ymbol Panels	6620	on
selection	&View > S&ymbol Panels	6629	on
selection	&View > S&ymbol Panels	6631	on
selection	&View > S&ymbol Panels	6633	on
selection	&View	59393	off
selection	F&ormat	6546	on
selection	F&ormat	6548	on
selection	F&ormat	6547	on
selection	&Tools	6550	on
selection	&Tools	6551	on
selection	&Tools	6552	on
selection	&Tools	6553	off
selection	&Tools	6554	on
selection	&Tools	6557	on
selection	&Tools	6558	on
selection	T&ypeset	6561	on
selection	T&ypeset	6562	on
selection	T&ypeset	6563	on
selection	T&ypeset	6564	on
selection	T&ypeset	6559	on
selection	T&ypeset	6560	on
selection	T&ypeset	6558	on
selection	&Window	57650	on
selection	&Window	57651	on
selection	&Window	65280	on checked
selection	&Compute	7018	on
selection	&Compute	7019	on
selection	&Compute	7020	on
selection	&Compute	7021	on
selection	&Compute	7022	on
selection	&Compute > S&olve	7023	on
selection	&Compute > S&olve	7024	on
selection	&Compute > &Polynomials	7071	on
selection	&Compute > &Polynomials	7067	on
selection	&Compute > &Polynomials	7068	on
selection	&Compute > C&alculus	7011	on
selection	&Compute > C&alculus	7005	on
selection	&Compute > C&alculus	7003	on
selection	&Compute > C&alculus	7028	on
selection	&Compute > &Matrices	7001	on
selection	&Compute > &Matrices	7002	on
selection	&Compute > &Matrices	7052	on
selection	&Compute > &Matrices	7053	on
selection	&Compute > &Matrices	7103	on
selection	&Compute > &Matrices	7066	on
selection	&Compute > S&tatistics	7034	on
selection	&Compute > S&tatistics	7035	on
selection	&Compute > S&tatistics	7040	on
selection	&Compute > S&tatistics	7041	on
selection	&Compute > S&tatistics	7013	on
selection	&Compute > S&tatistics	7014	on
selection	&Compute > S&tatistics	7015	on
selection	&Compute > S&tatistics	7016	on
selection	&Compute > Plot &2D	7078	on
selection	&Compute > Plot &3D	7084	on
selection	&Compute > &Definitions	7042	on
selection	&Compute > &Definitions	7043	on
selection	&Compute > &Definitions	7007	on
selection	&Compute > &Definitions	7008	on
selection	&Compute	7000	on
selection	&Help	6567	on
selection	&Help	57666	on
selection	&Help	6577	on
selection	&Help	6572	on
selection	&Help	6573	on
selection	&Help	6574	on
selection	&Help	6575	on
selection	&Help	6576	off
selection	&Help	57664	on
every compute command	&File	57600	on
every compute command	&File	57601	on
every compute command	&File	6479	on
every compute command	&File	6486	on
every compute command	&File	57602	on
every compute command	&File	57603	off
every compute command	&File	57604	on
every compute command	&File	6480	off
every compute command	&File	6485	on
every compute command	&File	6483	on
every compute command	&File	6482	on
every compute command	&File	6484	on
every compute command	&File	6481	on
every compute command	&File	57605	on
every compute command	&File	57609	on
every compute command	&File	57607	on
every compute command	&File	6487	on
every compute command	&File	57616	on
every compute command	&File	57665	on
every compute command	&Edit	57643	off
every compute command	&Edit	57635	on
every compute command	&Edit	57634	on
every compute command	&Edit	6494	on
every compute command	&Edit	57637	off
every compute command	&Edit	57639	off
every compute command	&Edit	6492	on
every compute command	&Edit	6493	on
every compute command	&Edit	6491	off
every compute command	&Edit	57636	on
every compute command	&Edit	57641	on
every compute command	&Edit	6541	on
every compute command	&Edit	6542	on
every compute command	&Edit	6544	off
every compute command	&Edit	6545	off
every compute command	&Edit	6543	on
every compute command	&Insert	6495	on
every compute command	&Insert	6499	on
every compute command	&Insert	6500	on
every compute command	&Insert	6501	on
every compute command	&Insert	6502	on
every compute command	&Insert	6503	on
every compute command	&Insert	6609	on
every compute command	&Insert	6610	on
every compute command	&Insert	6611	on
every compute command	&Insert	6612	on
every compute command	&Insert > &Objects	6504	on
every compute command	&Insert > &Objects	6505	on
every compute command	&Insert > &Objects	6506	on
every compute command	&Insert > &Objects	6507	on
every compute command	&Insert > &Objects	6508	on
every compute command	&Insert > &Objects	6509	on
every compute command	&Insert > &Objects	6510	on
every compute command	&Insert > &Objects	6511	on
every compute command	&Insert > &Objects	6512	on
every compute command	&Insert > &Objects	6513	on
every compute command	&Insert > &Objects	6514	on
every compute command	&Insert > &Objects	6515	on
every compute command	&Insert > &Objects	6516	on
every compute command	&Insert > Fi&elds	6519	on
every compute command	&Insert > Fi&elds	6518	on
every compute command	&Insert > Fi&elds	6527	on
every compute command	&Insert > Fi&elds	6520	on
every compute command	&Insert > Fi&elds	6521	on
every compute command	&Insert > Fi&elds	6522	on
every compute command	&Insert > Fi&elds	6523	on
every compute command	&Insert > Fi&elds	6524	on
every compute command	&Insert > Fi&elds	6525	on
every compute command	&Insert > Fi&elds	6526	off
every compute command	&Insert > Fi&elds	6528	on
every compute command	&Insert > &Table	6584	on
every compute command	&Insert > &Table	6585	on
every compute command	&Insert > &Table	6586	on
every compute command	&Insert > &Table	6587	on
every compute command	&Insert > &Table	6588	on
every compute command	&Insert > &Table	6589	on
every compute command	&Insert > &Table	6590	on
every compute command	&View	6529	on
every compute command	&View	6530	on
every compute command	&View	6531	on checked
every compute command	&View	6532	on checked
every compute command	&View	6533	on checked
every compute command	&View	6534	on checked
every compute command	&View	6535	on
every compute command	&View	6536	on
every compute command	&View	6537	on
every compute command	&View > S&ymbol Panels	6613	on
every compute command	&View > S&ymbol Panels	6614	on
every compute command	&View > S&ymbol Panels	6615	on
every compute command	&View > S&ymbol Panels	6616	on
every compute command	&View > S&ymbol Panels	6617	on
every compute command	&View > S&ymbol Panels	6618	on
every compute command	&View > S&ymbol Panels	6619	on
every compute command	&View > S&ymbol Panels	6620	on
every compute command	&View > S&ymbol Panels	6629	on
every compute command	&View > S&ymbol Panels	6631	on
every compute command	&View > S&ymbol Panels	6633	on
every compute command	&View	59393	off
every compute command	F&ormat	6546	on
every compute command	F&ormat	6548	on
every compute command	F&ormat	6547	on
every compute command	&Tools	6550	on
every compute command	&Tools	6551	on
every compute command	&Tools	6552	on
every compute command	&Tools	6553	off
every compute command	&Tools	6554	on
every compute command	&Tools	6557	on
every compute command	&Tools	6558	on
every compute command	T&ypeset	6561	on
every compute command	T&ypeset	6562	on
every compute command	T&ypeset	6563	on
every compute command	T&ypeset	6564	on
every compute command	T&ypeset	6559	on
every compute command	T&ypeset	6560	on
every compute command	T&ypeset	6558	on
every compute command	&Window	57650	on
every compute command	&Window	57651	on
every compute command	&Window	65280	on checked
every compute command	&Compute	7018	on
every compute command	&Compute	7019	on
every compute command	&Compute	7020	on
every compute command	&Compute	7021	on
every compute command	&Compute	7022	on
every compute command	&Compute	7097	on
every compute command	&Compute	7017	on
every compute command	&Compute > &Combine	7089	on
every compute command	&Compute > &Combine	7090	on
every compute command	&Compute > &Combine	7091	on
every compute command	&Compute > &Combine	7092	on
every compute command	&Compute > S&olve	7023	on
every compute command	&Compute > S&olve	7024	on
every compute command	&Compute > S&olve	7093	on
every compute command	&Compute > S&olve	7025	on
every compute command	&Compute > &Polynomials	7071	on
every compute command	&Compute > &Polynomials	7067	on
every compute command	&Compute > &Polynomials	7068	on
every compute command	&Compute > &Polynomials	7069	on
every compute command	&Compute > &Polynomials	7027	on
every compute command	&Compute > &Polynomials	7070	on
every compute command	&Compute > C&alculus	7011	on
every compute command	&Compute > C&alculus	7005	on
every compute command	&Compute > C&alculus	7003	on
every compute command	&Compute > C&alculus	7004	on
every compute command	&Compute > C&alculus	7006	on
every compute command	&Compute > C&alculus	7028	on
every compute command	&Compute > C&alculus	7096	on
every compute command	&Compute > Differential Eq&uations	7026	on
every compute command	&Compute > Differential Eq&uations	7094	on
every compute command	&Compute > Differential Eq&uations	7095	on
every compute command	&Compute > Differential Eq&uations	7077	on
every compute command	&Compute > Differential Eq&uations	7076	on
every compute command	&Compute > &Vector Calculus	7044	on
every compute command	&Compute > &Vector Calculus	7045	on
every compute command	&Compute > &Vector Calculus	7046	on
every compute command	&Compute > &Vector Calculus	7047	on
every compute command	&Compute > &Vector Calculus	7072	on
every compute command	&Compute > &Vector Calculus	7073	on
every compute command	&Compute > &Vector Calculus	7074	on
every compute command	&Compute > &Vector Calculus	7075	on
every compute command	&Compute > &Vector Calculus	7012	on
every compute command	&Compute > &Matrices	7001	on
every compute command	&Compute > &Matrices	7002	on
every compute command	&Compute > &Matrices	7087	on
every compute command	&Compute > &Matrices	7049	on
every compute command	&Compute > &Matrices	7048	on
every compute command	&Compute > &Matrices	7050	on
every compute command	&Compute > &Matrices	7051	on
every compute command	&Compute > &Matrices	7052	on
every compute command	&Compute > &Matrices	7053	on
every compute command	&Compute > &Matrices	7054	on
every compute command	&Compute > &Matrices	7055	on
every compute command	&Compute > &Matrices	7100	on
every compute command	&Compute > &Matrices	7101	on
every compute command	&Compute > &Matrices	7102	on
every compute command	&Compute > &Matrices	7057	on
every compute command	&Compute > &Matrices	7103	on
every compute command	&Compute > &Matrices	7104	on
every compute command	&Compute > &Matrices	7056	on
every compute command	&Compute > &Matrices	7105	on
every compute command	&Compute > &Matrices	7058	on
every compute command	&Compute > &Matrices	7059	on
every compute command	&Compute > &Matrices	7106	on
every compute command	&Compute > &Matrices	7060	on
every compute command	&Compute > &Matrices	7061	on
every compute command	&Compute > &Matrices	7107	on
every compute command	&Compute > &Matrices	7062	on
every compute command	&Compute > &Matrices	7108	on
every compute command	&Compute > &Matrices	7098	on
every compute command	&Compute > &Matrices	7063	on
every compute command	&Compute > &Matrices	7064	on
every compute command	&Compute > &Matrices	7109	on
every compute command	&Compute > &Matrices	7099	on
every compute command	&Compute > &Matrices	7065	on
every compute command	&Compute > &Matrices	7066	on
every compute command	&Compute > Simp&lex	7029	on
every compute command	&Compute > Simp&lex	7030	on
every compute command	&Compute > Simp&lex	7031	on
every compute command	&Compute > Simp&lex	7032	on
every compute command	&Compute > Simp&lex	7033	on
every compute command	&Compute > S&tatistics	7034	on
every compute command	&Compute > S&tatistics	7035	on
every compute command	&Compute > S&tatistics	7036	on
every compute command	&Compute > S&tatistics	7037	on
every compute command	&Compute > S&tatistics	7038	on
every compute command	&Compute > S&tatistics	7039	on
every compute command	&Compute > S&tatistics	7040	on
every compute command	&Compute > S&tatistics	7041	on
every compute command	&Compute > S&tatistics	7013	on
every compute command	&Compute > S&tatistics	7014	on
every compute command	&Compute > S&tatistics	7015	on
every compute command	&Compute > S&tatistics	7016	on
every compute command	&Compute > Plot &2D	7078	on
every compute command	&Compute > Plot &2D	7082	on
every compute command	&Compute > Plot &2D	7081	on
every compute command	&Compute > Plot &2D	7080	on
every compute command	&Compute > Plot &2D	7079	on
every compute command	&Compute > Plot &2D	7083	on
every compute command	&Compute > Plot &2D	7110	on
every compute command	&Compute > Plot &2D	7116	on
every compute command	&Compute > Plot &2D	7117	on
every compute command	&Compute > Plot &3D	7084	on
every compute command	&Compute > Plot &3D	7085	on
every compute command	&Compute > Plot &3D	7086	on
every compute command	&Compute > Plot &3D	7111	on
every compute command	&Compute > Plot &3D	7113	on
every compute command	&Compute > Plot &3D	7112	on
every compute command	&Compute > Plot &3D	7114	on
every compute command	&Compute > Plot &3D	7115	on
every compute command	&Compute > &Definitions	7042	on
every compute command	&Compute > &Definitions	7043	on
every compute command	&Compute > &Definitions	7007	on
every compute command	&Compute > &Definitions	7088	on
every compute command	&Compute > &Definitions	7008	on
every compute command	&Compute > &Definitions	7009	on
every compute command	&Compute > &Definitions	7010	on
every compute command	&Compute	7000	on
every compute command	&Help	6567	on
every compute command	&Help	57666	on
every compute command	&Help	6577	on
every compute command	&Help	6572	on
every compute command	&Help	6573	on
every compute command	&Help	6574	on
every compute command	&Help	6575	on
every compute command	&Help	6576	off
every compute command	&Help	57664	on
read-only	&File	57600	on
read-only	&File	57601	on
read-only	&File	6479	on
read-only	&File	6486	on
read-only	&File	57602	on
read-only	&File	57603	off
read-only	&File	57604	on
read-only	&File	6480	off
read-only	&File	6485	off
read-only	&File	6483	off
read-only	&File	6482	on
read-only	&File	6484	off
read-only	&File	6481	off
read-only	&File	57605	on
read-only	&File	57609	on
read-only	&File	57607	on
read-only	&File	6487	on
read-only	&File	57616	on
read-only	&File	57617	on
read-only	&File	57665	on
read-only	&Edit	57643	off
read-only	&Edit	57635	off
read-only	&Edit	57634	off
read-only	&Edit	6494	off
read-only	&Edit	57637	off
read-only	&Edit	57639	off
read-only	&Edit	6492	off
read-only	&Edit	6493	on
read-only	&Edit	6491	off
read-only	&Edit	57636	on
read-only	&Edit	57641	off
read-only	&Edit	6541	on
read-only	&Edit	6542	on
read-only	&Edit	6544	on
read-only	&Edit	6545	off
read-only	&Edit	6543	on
read-only	&Insert	6495	off
read-only	&Insert	6499	off
read-only	&Insert	6500	off
read-only	&Insert	6501	off
read-only	&Insert	6502	off
read-only	&Insert	6503	off
read-only	&Insert	6609	off
read-only	&Insert	6610	off
read-only	&Insert	6611	off
read-only	&Insert	6612	off
read-only	&Insert > &Objects	6504	off
read-only	&Insert > &Objects	6505	off
read-only	&Insert > &Objects	6506	off
read-only	&Insert > &Objects	6507	off
read-only	&Insert > &Objects	6508	off
read-only	&Insert > &Objects	6509	off
read-only	&Insert > &Objects	6510	off
read-only	&Insert > &Objects	6511	off
read-only	&Insert > &Objects	6512	off
read-only	&Insert > &Objects	6513	off
read-only	&Insert > &Objects	6514	off
read-only	&Insert > &Objects	6515	off
read-only	&Insert > &Objects	6516	off
read-only	&Insert > Fi&elds	6519	off
read-only	&Insert > Fi&elds	6518	off
read-only	&Insert > Fi&elds	6527	off
read-only	&Insert > Fi&elds	6520	off
read-only	&Insert > Fi&elds	6521	off
read-only	&Insert > Fi&elds	6522	off
read-only	&Insert > Fi&elds	6523	off
read-only	&Insert > Fi&elds	6524	off
read-only	&Insert > Fi&elds	6525	off
read-only	&Insert > Fi&elds	6526	off
read-only	&Insert > Fi&elds	6528	off
read-only	&Insert > &Table	6584	off
read-only	&Insert > &Table	6585	off
read-only	&Insert > &Table	6586	off
read-only	&Insert > &Table	6587	off
read-only	&Insert > &Table	6588	off
read-only	&Insert > &Table	6589	off
read-only	&Insert > &Table	6590	off
read-only	&View	6529	on
read-only	&View	6530	on
read-only	&View	6531	on checked
read-only	&View	6532	on checked
read-only	&View	6533	on checked
read-only	&View	6534	on checked
read-only	&View	6535	on
read-only	&View	6536	on
read-only	&View	6537	on
read-only	&View > S&ymbol Panels	6613	on
read-only	&View > S&ymbol Panels	6614	on
read-only	&View > S&ymbol Panels	6615	on
read-only	&View > S&ymbol Panels	6616	on
read-only	&View > S&ymbol Panels	6617	on
read-only	&View > S&ymbol Panels	6618	on
read-only	&View > S&ymbol Panels	6619	on
read-only	&View > S&ymbol Panels	6620	on
read-only	&View > S&ymbol Panels	6629	on
read-only	&View > S&ymbol Panels	6631	on
read-only	&View > S&ymbol Panels	6633	on
read-only	&View	59393	off
read-only	F&ormat	6546	on
read-only	F&ormat	6548	off
read-only	F&ormat	6547	on
read-only	&Tools	6550	off
read-only	&Tools	6551	on
read-only	&Tools	6552	on
read-only	&Tools	6553	off
read-only	&Tools	6554	off
read-only	&Tools	6557	off
read-only	&Tools	6558	off
read-only	T&ypeset	6561	on
read-only	T&ypeset	6562	on
read-only	T&ypeset	6563	on
read-only	T&ypeset	6564	on
read-only	T&ypeset	6559	off
read-only	T&ypeset	6560	off
read-only	T&ypeset	6558	off
read-only	&Window	57650	on
read-only	&Window	57651	on
read-only	&Window	65280	on checked
read-only	&Compute	7018	off
read-only	&Compute	7019	off
read-only	&Compute	7020	off
read-only	&Compute	7021	off
read-only	&Compute	7022	off
read-only	&Compute	7097	off
read-only	&Compute	7017	off
read-only	&Compute > &Combine	7089	off
read-only	&Compute > &Combine	7090	off
read-only	&Compute > &Combine	7091	off
read-only	&Compute > &Combine	7092	off
read-only	&Compute > S&olve	7023	off
read-only	&Compute > S&olve	7024	off
read-only	&Compute > S&olve	7093	off
read-only	&Compute > S&olve	7025	off
read-only	&Compute > &Polynomials	7071	off
read-only	&Compute > &Polynomials	7067	off
read-only	&Compute > &Polynomials	7068	off
read-only	&Compute > &Polynomials	7069	off
read-only	&Compute > &Polynomials	7027	off
read-only	&Compute > &Polynomials	7070	off
read-only	&Compute > C&alculus	7011	off
read-only	&Compute > C&alculus	7005	off
read-only	&Compute > C&alculus	7003	off
read-only	&Compute > C&alculus	7004	off
read-only	&Compute > C&alculus	7006	off
read-only	&Compute > C&alculus	7028	off
read-only	&Compute > C&alculus	7096	off
read-only	&Compute > Differential Eq&uations	7026	off
read-only	&Compute > Differential Eq&uations	7094	off
read-only	&Compute > Differential Eq&uations	7095	off
read-only	&Compute > Differential Eq&uations	7077	off
read-only	&Compute > Differential Eq&uations	7076	off
read-only	&Compute > &Vector Calculus	7044	off
read-only	&Compute > &Vector Calculus	7045	off
read-only	&Compute > &Vector Calculus	7046	off
read-only	&Compute > &Vector Calculus	7047	off
read-only	&Compute > &Vector Calculus	7072	off
read-only	&Compute > &Vector Calculus	7073	off
read-only	&Compute > &Vector Calculus	7074	off
read-only	&Compute > &Vector Calculus	7075	off
read-only	&Compute > &Vector Calculus	7012	off
read-only	&Compute > &Matrices	7001	off
read-only	&Compute > &Matrices	7002	off
read-only	&Compute > &Matrices	7087	off
read-only	&Compute > &Matrices	7049	off
read-only	&Compute > &Matrices	7048	off
read-only	&Compute > &Matrices	7050	off
read-only	&Compute > &Matrices	7051	off
read-only	&Compute > &Matrices	7052	off
read-only	&Compute > &Matrices	7053	off
read-only	&Compute > &Matrices	7054	off
read-only	&Compute > &Matrices	7055	off
read-only	&Compute > &Matrices	7100	off
read-only	&Compute > &Matrices	7101	off
read-only	&Compute > &Matrices	7102	off
read-only	&Compute > &Matrices	7057	off
read-only	&Compute > &Matrices	7103	off
read-only	&Compute > &Matrices	7104	off
read-only	&Compute > &Matrices	7056	off
read-only	&Compute > &Matrices	7105	off
read-only	&Compute > &Matrices	7058	off
read-only	&Compute > &Matrices	7059	off
read-only	&Compute > &Matrices	7106	off
read-only	&Compute > &Matrices	7060	off
read-only	&Compute > &Matrices	7061	off
read-only	&Compute > &Matrices	7107	off
read-only	&Compute > &Matrices	7062	off
read-only	&Compute > &Matrices	7108	off
read-only	&Compute > &Matrices	7098	off
read-only	&Compute > &Matrices	7063	off
read-only	&Compute > &Matrices	7064	off
read-only	&Compute > &Matrices	7109	off
read-only	&Compute > &Matrices	7099	off
read-only	&Compute > &Matrices	7065	off
read-only	&Compute > &Matrices	7066	off
read-only	&Compute > Simp&lex	7029	off
read-only	&Compute > Simp&lex	7030	off
read-only	&Compute > Simp&lex	7031	off
read-only	&Compute > Simp&lex	7032	off
read-only	&Compute > Simp&lex	7033	off
read-only	&Compute > S&tatistics	7034	off
read-only	&Compute > S&tatistics	7035	off
read-only	&Compute > S&tatistics	7036	off
read-only	&Compute > S&tatistics	7037	off
read-only	&Compute > S&tatistics	7038	off
read-only	&Compute > S&tatistics	7039	off
read-only	&Compute > S&tatistics	7040	off
read-only	&Compute > S&tatistics	7041	off
read-only	&Compute > S&tatistics	7013	off
read-only	&Compute > S&tatistics	7014	off
read-only	&Compute > S&tatistics	7015	off
read-only	&Compute > S&tatistics	7016	off
read-only	&Compute > Plot &2D	7078	off
read-only	&Compute > Plot &2D	7082	off
read-only	&Compute > Plot &2D	7081	off
read-only	&Compute > Plot &2D	7080	off
read-only	&Compute > Plot &2D	7079	off
read-only	&Compute > Plot &2D	7083	off
read-only	&Compute > Plot &2D	7110	off
read-only	&Compute > Plot &2D	7116	off
read-only	&Compute > Plot &2D	7117	off
read-only	&Compute > Plot &3D	7084	off
read-only	&Compute > Plot &3D	7085	off
read-only	&Compute > Plot &3D	7086	off
read-only	&Compute > Plot &3D	7111	off
read-only	&Compute > Plot &3D	7113	off
read-only	&Compute > Plot &3D	7112	off
read-only	&Compute > Plot &3D	7114	off
read-only	&Compute > Plot &3D	7115	off
read-only	&Compute > &Definitions	7042	off
read-only	&Compute > &Definitions	7043	off
read-only	&Compute > &Definitions	7007	off
read-only	&Compute > &Definitions	7088	off
read-only	&Compute > &Definitions	7008	off
read-only	&Compute > &Definitions	7009	off
read-only	&Compute > &Definitions	7010	off
read-only	&Compute	7000	off
read-only	&Help	6567	on
read-only	&Help	57666	on
read-only	&Help	6577	on
read-only	&Help	6572	on
read-only	&Help	6573	on
read-only	&Help	6574	on
read-only	&Help	6575	on
read-only	&Help	6576	off
read-only	&Help	57664	on
)";
